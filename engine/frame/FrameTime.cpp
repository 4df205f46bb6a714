/*
 * Answers static time queries from the current FrameLoop, looked up afresh on each call so no
 * engine pointer is kept. Without a loop, reads fall back to a constant default FrameTime, whose
 * timeScale is 1 and whose other values are 0, and setTimeScale() does nothing.
 */
#include "engine/frame/FrameTime.h"

#include "engine/frame/FrameLoop.h"

namespace engine {
namespace {
const FrameTime kNoTime{};
const FrameTime& now() {
    FrameLoop* e = FrameLoop::current();
    return e != nullptr ? e->time() : kNoTime;
}
}  // namespace

std::int64_t Time::frameCount() {
    return now().frameCount;
}
float Time::deltaTime() {
    return now().deltaTime;
}
float Time::unscaledDeltaTime() {
    return now().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(now().time);
}
float Time::unscaledTime() {
    return static_cast<float>(now().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(now().realtimeSinceStartup);
}
float Time::smoothDeltaTime() {
    return now().smoothDeltaTime;
}
float Time::timeScale() {
    return now().timeScale;
}
void Time::setTimeScale(float scale) {
    if (FrameLoop* e = FrameLoop::current()) e->setTimeScale(scale);
}

}  // namespace engine
