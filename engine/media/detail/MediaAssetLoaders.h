// Internal: the loaders of the media kinds of bundle assets (media/MediaAssets.h).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetTypes.h"

namespace engine::detail {

/// (kind, loader) for "audioclip", "animationclip", "animatorcontroller" and
/// "overridecontroller"; the asset kinds' table takes them in with the engine's own.
[[nodiscard]] std::vector<std::pair<std::string_view, AssetLoader>> mediaAssetLoaders();

}  // namespace engine::detail
