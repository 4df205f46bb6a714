#include "engine/media/MediaSystems.h"

#include "engine/frame/Engine.h"
#include "engine/media/animation/AnimationSystem.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/video/VideoSystem.h"

namespace engine {

MediaSystems::MediaSystems(Engine& engine)
    : engine_(engine),
      audio_(std::make_unique<AudioSystem>()),
      video_(std::make_unique<VideoSystem>(engine)),
      animation_(std::make_unique<AnimationSystem>()),
      particles_(std::make_unique<ParticleSimulation>(engine)) {
    engine_.addSystem(*audio_);
    engine_.addSystem(*video_);
    engine_.addSystem(*particles_);
}

MediaSystems::~MediaSystems() {
    engine_.removeSystem(*particles_);
    engine_.removeSystem(*video_);
    engine_.removeSystem(*audio_);
}

MediaSystems& MediaSystems::current() {
    return Engine::instance().media();
}

void MediaSystems::advanceAnimators() {
    const FrameTime& time = engine_.time();
    animation_->advance(time.deltaTime, time.unscaledDeltaTime);
}

}  // namespace engine
