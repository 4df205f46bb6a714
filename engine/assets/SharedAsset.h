// A loaded asset that hands out a shared value: the media kinds (sound, animation) whose data
// outlives the bundle it came from while something still plays it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/Asset.h"

namespace engine {

/// An asset of a bundle or an asset folder holding a `std::shared_ptr<T>`. The asset itself goes
/// with its bundle (handles to it then read as absent), but the value lives on in every holder:
/// a sound that is playing when its bundle unloads plays to its end.
///
/// The media kinds are `AudioClipAsset`, `AnimationClipAsset`, `AnimatorControllerAsset` and
/// `AnimatorOverrideControllerAsset` (media/MediaAssets.h); their loaders are registered with
/// the engine's.
///
/// \code
///   auto click = bundle->loadAsset<engine::AudioClipAsset>("audio/Click");
///   if (click) source.clip = click->value();
/// \endcode
template <class T>
class SharedAsset final : public Asset {
public:
    SharedAsset(std::string name, std::shared_ptr<T> value)
        : Asset(std::move(name)), value_(std::move(value)) {}

    /// Never null for an asset a loader made.
    [[nodiscard]] const std::shared_ptr<T>& value() const noexcept { return value_; }

private:
    std::shared_ptr<T> value_;
};

}  // namespace engine
