// AssetReference: an asset of the project named in a settings record, stored as templates and
// scenes store asset references.
#pragma once

#include <string>
#include <utility>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// A reference to a project asset by its asset name ("Fonts/Thistle"), as a settings file holds
/// it: null for none, {"asset": "Fonts/Thistle"} otherwise. Nothing is loaded: the name is what
/// the authoring tools filled in, and code that needs the asset loads it by that name.
///
/// Reading any other JSON value fails the record it belongs to, as a member of the wrong type
/// does.
///
/// \code
///   const lframe::AssetReference& font = lframe::LSetting::Assets()->DefaultFont;
///   if (!font.empty()) useFont(font.assetName);
/// \endcode
struct AssetReference {
    AssetReference() = default;
    explicit AssetReference(std::string name) : assetName(std::move(name)) {}

    /// Empty: no asset.
    std::string assetName;

    [[nodiscard]] bool empty() const noexcept { return assetName.empty(); }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;
};

}  // namespace lframe

template <>
struct engine::JsonCodec<lframe::AssetReference> {
    static OrderedJson write(const lframe::AssetReference& reference) {
        if (reference.empty()) return nullptr;
        return OrderedJson{{"asset", reference.assetName}};
    }
    static void read(const OrderedJson& json, lframe::AssetReference& reference,
                     const JsonPath& path) {
        if (json.is_null()) {
            reference.assetName.clear();
            return;
        }
        const auto asset = json.is_object() && json.size() == 1 ? json.find("asset") : json.end();
        if (asset == json.end() || !asset->is_string() || asset->get<std::string>().empty())
            path.fail(R"(null or {"asset": name})", json);
        reference.assetName = asset->get<std::string>();
    }
};
