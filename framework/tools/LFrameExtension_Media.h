// LFrameExtension media helpers: the length of a video player's clip.
#pragma once

#include "engine/object/Ref.h"

namespace engine {
class VideoPlayer;
}

namespace lframe::LFrameExtension {

/// The clip's length as frame count / frame rate, in seconds; 0 for an absent player, one
/// without a clip, or a frame rate of 0.
///
/// \code
///   float seconds = lframe::LFrameExtension::GetTotalTime(intro);
/// \endcode
[[nodiscard]] float GetTotalTime(const engine::Ref<engine::VideoPlayer>& player);

}  // namespace lframe::LFrameExtension
