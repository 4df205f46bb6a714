// LFrameExtension sprite helper: an image's sprite set by asset name through the resource
// module, at once when its bundle is loaded, else by a load in a frame task.
#pragma once

#include <optional>
#include <string>

#include "engine/object/Ref.h"

namespace engine {
class Image;
}

namespace lframe::LFrameExtension {

/// Sets the sprite named `spriteName` on `image`:
/// - nothing for an absent or destroyed image;
/// - an empty or absent name clears the sprite and disables the image;
/// - a sprite the resource module can hand out now (LResource::GetAsset) is set at once, and an
///   image that had no sprite and was disabled is enabled;
/// - otherwise a frame task on the resource module loads it (LResource::LoadAssetAsync) and sets
///   it once loaded, leaving the image's enabled state alone; an image destroyed meanwhile is
///   skipped, and a sprite that cannot be loaded (reported by the request) leaves the image's
///   sprite as it was.
/// Each call counts direct users on the sprite's bundle as GetAsset and LoadAssetAsync do
/// (GetAsset counts one even when the sprite is not there yet); give them back with
/// LResource::ReleaseAsset when the sprite is no longer shown.
///
/// \code
///   lframe::LFrameExtension::DoSetSprite(icon, "common/Coin");
///   lframe::LFrameExtension::DoSetSprite(icon, std::nullopt);   // no icon: the image is off
/// \endcode
void DoSetSprite(const engine::Ref<engine::Image>& image,
                 const std::optional<std::string>& spriteName);

}  // namespace lframe::LFrameExtension
