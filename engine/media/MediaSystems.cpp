/*
 * Builds the four media systems, registers each with the frame loop under one phase, and publishes
 * the set through a global pointer that current() reads. The loop is held by reference and used
 * again in the destructor, so it must outlive this object.
 */
#include "engine/media/MediaSystems.h"

#include "engine/frame/FrameLoop.h"
#include "engine/log/Error.h"
#include "engine/media/animation/AnimationSystem.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/video/VideoSystem.h"

namespace engine {
namespace {

MediaSystems* gCurrent = nullptr;

}  // namespace

MediaSystems::MediaSystems(FrameLoop& loop)
    : loop_(loop),
      audio_(std::make_unique<AudioSystem>()),
      video_(std::make_unique<VideoSystem>(loop)),
      animation_(std::make_unique<AnimationSystem>(loop)),
      particles_(std::make_unique<ParticleSimulation>(loop)) {
    // Audio is added before video in the phase they share.
    loop_.addSystem(*audio_, {FramePhase::Completions});
    loop_.addSystem(*video_, {FramePhase::Completions});
    loop_.addSystem(*animation_, {FramePhase::DelayedCalls});
    loop_.addSystem(*particles_, {FramePhase::Render});
    // Set last, so a constructor that throws earlier leaves the pointer untouched.
    gCurrent = this;
}

MediaSystems::~MediaSystems() {
    // A newer instance may have replaced this one; its pointer is then kept.
    if (gCurrent == this) gCurrent = nullptr;
    // The systems are unregistered in reverse order while they still exist, as the members are
    // destroyed only after this body.
    loop_.removeSystem(*particles_);
    loop_.removeSystem(*animation_);
    loop_.removeSystem(*video_);
    loop_.removeSystem(*audio_);
}

MediaSystems& MediaSystems::current() {
    if (gCurrent == nullptr) throw Error("no engine is running");
    return *gCurrent;
}

}  // namespace engine
