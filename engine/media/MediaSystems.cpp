#include "engine/media/MediaSystems.h"

#include "engine/Engine.h"
#include "engine/media/animation/AnimationSystem.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/video/VideoSystem.h"

namespace engine {

MediaSystems::MediaSystems(Engine& engine)
    : engine_(engine),
      audio_(std::make_unique<AudioSystem>()),
      video_(std::make_unique<VideoSystem>(engine)),
      animation_(std::make_unique<AnimationSystem>(engine)),
      particles_(std::make_unique<ParticleSimulation>(engine)) {
    engine_.addSystem(*audio_, {FramePhase::Completions});
    engine_.addSystem(*video_, {FramePhase::Completions});
    engine_.addSystem(*animation_, {FramePhase::DelayedCalls});
    engine_.addSystem(*particles_, {FramePhase::Render});
}

MediaSystems::~MediaSystems() {
    engine_.removeSystem(*particles_);
    engine_.removeSystem(*animation_);
    engine_.removeSystem(*video_);
    engine_.removeSystem(*audio_);
}

MediaSystems& MediaSystems::current() {
    return Engine::instance().media();
}

}  // namespace engine
