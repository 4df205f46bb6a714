// Internal: how the assets of a bundle find the assets they refer to.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/ObjectFile.h"

namespace engine {
class AssetBundle;
}

namespace engine::detail {

/// The bundle itself first, then every other open bundle in opening order. Holds the bundle by
/// handle: once it is unloaded only the other bundles are asked.
class BundleResolver final : public AssetResolver {
public:
    explicit BundleResolver(Ref<AssetBundle> bundle) : bundle_(std::move(bundle)) {}
    Ref<Object> resolve(std::string_view name, const AssetQuery& query,
                        std::string& problem) override;

private:
    Ref<AssetBundle> bundle_;
};

}  // namespace engine::detail
