// The time base of sound and video: the engine's unscaled time.
#pragma once

namespace engine::media {

/// Seconds of unscaled engine time (FrameTime::unscaledTime) of the current frame: what audio
/// sources, play delays and video players run on, so pausing the game with the time scale does
/// not stop music or a cut-scene. 0 when no engine exists.
[[nodiscard]] double now() noexcept;

}  // namespace engine::media
