/*
 * Divides a player's frame count by its frame rate in double precision and narrows only the
 * quotient, so 300 frames at 25 give 12.0.
 */
#include "tools/LFrameExtension_Media.h"

#include "engine/media/video/VideoPlayer.h"

namespace lframe::LFrameExtension {

float GetTotalTime(const engine::Ref<engine::VideoPlayer>& player) {
    const engine::VideoPlayer* p = player.get();
    if (p == nullptr) return 0.0f;
    const double rate = p->frameRate();
    if (rate == 0.0) return 0.0f;
    return static_cast<float>(static_cast<double>(p->frameCount()) / rate);
}

}  // namespace lframe::LFrameExtension
