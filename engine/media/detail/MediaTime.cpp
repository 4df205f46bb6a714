#include "engine/media/detail/MediaTime.h"

#include "engine/Engine.h"

namespace engine::media {

double now() noexcept {
    const Engine* engine = Engine::current();
    return engine != nullptr ? engine->time().unscaledTime : 0.0;
}

}  // namespace engine::media
