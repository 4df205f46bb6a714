// Internal: the loaders of the media kinds of bundle assets (media/MediaAssets.h).
#pragma once

namespace engine::detail {

/// Registers the loaders of "audioclip", "animationclip", "animatorcontroller" and
/// "overridecontroller" with the asset kinds' table (registerAssetLoader). The engine calls it when
/// it is made; again is harmless.
void registerMediaAssetLoaders();

}  // namespace engine::detail
