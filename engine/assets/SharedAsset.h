// A loaded asset that hands out a shared value: the media kinds (sound, animation) and the model
// parts (meshes, materials) whose data outlives the bundle it came from while something holds it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/Asset.h"

namespace engine {

namespace detail {
/// The live asset that holds `value`, or nullptr: how a field holding a std::shared_ptr<T> is
/// written back as the asset's name. Main thread.
[[nodiscard]] const Asset* sharedAssetOf(const void* value) noexcept;
void rememberSharedAsset(const void* value, const Asset& asset);
void forgetSharedAsset(const void* value, const Asset& asset) noexcept;
}  // namespace detail

/// An asset of a bundle or an asset folder holding a `std::shared_ptr<T>`. The asset itself goes
/// with its bundle (handles to it then read as absent), but the value lives on in every holder:
/// a sound that is playing when its bundle unloads plays to its end.
///
/// The media kinds are `AudioClipAsset`, `AnimationClipAsset`, `AnimatorControllerAsset` and
/// `AnimatorOverrideControllerAsset` (media/MediaAssets.h); a model's are `MeshAsset` and
/// `MaterialAsset` (model/ModelAsset.h). Component fields that hold such a value as a
/// `std::shared_ptr<T>` (MeshFilter::mesh, a renderer's materials) are read from {"asset": name}
/// and written back as the name of the asset that holds the value while that asset is loaded.
///
/// \code
///   auto click = bundle->loadAsset<engine::AudioClipAsset>("audio/Click");
///   if (click) source.clip = click->value();
/// \endcode
template <class T>
class SharedAsset final : public Asset {
public:
    SharedAsset(std::string name, std::shared_ptr<T> value)
        : Asset(std::move(name)), value_(std::move(value)) {
        if (value_) detail::rememberSharedAsset(value_.get(), *this);
    }
    ~SharedAsset() override {
        if (value_) detail::forgetSharedAsset(value_.get(), *this);
    }
    SharedAsset(const SharedAsset&) = delete;
    SharedAsset& operator=(const SharedAsset&) = delete;

    /// Never null for an asset a loader made.
    [[nodiscard]] const std::shared_ptr<T>& value() const noexcept { return value_; }

private:
    std::shared_ptr<T> value_;
};

}  // namespace engine
