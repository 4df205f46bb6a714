/*
 * Asks the current FrameLoop for its unscaled time on each call, caching nothing.
 */
#include "engine/media/detail/MediaTime.h"

#include "engine/frame/FrameLoop.h"

namespace engine::media {

double now() noexcept {
    const FrameLoop* engine = FrameLoop::current();
    return engine != nullptr ? engine->time().unscaledTime : 0.0;
}

}  // namespace engine::media
