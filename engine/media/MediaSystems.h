// The engine's media facilities: sound, video, animation and particles, one set per engine.
#pragma once

#include <memory>

namespace engine {

class AnimationSystem;
class AudioSystem;
class FrameLoop;
class ParticleSimulation;
class VideoSystem;

/// Made and owned by the Engine (Engine::media()); components find it through current().
///
/// Each is an EngineSystem, added when the engine is made, so each runs first among the systems
/// of its phase (see FramePhase):
/// - Completions, after the background completions: the audio mix up to this frame's time, then
///   video players (prepare completions arrive through the main-thread queue just before;
///   end-reached events);
/// - DelayedCalls, after the due delayed calls: animators advance and write their targets;
/// - Render, before anything is drawn: particle systems simulate.
class MediaSystems {
public:
    /// Makes the four systems and adds them to `engine`'s phases; made by the Engine.
    explicit MediaSystems(FrameLoop& engine);
    ~MediaSystems();
    MediaSystems(const MediaSystems&) = delete;
    MediaSystems& operator=(const MediaSystems&) = delete;

    /// The running engine's; throws engine::Error when no engine exists.
    [[nodiscard]] static MediaSystems& current();

    /// Audio sources, the mixer and its outputs.
    [[nodiscard]] AudioSystem& audio() noexcept { return *audio_; }
    /// Video players.
    [[nodiscard]] VideoSystem& video() noexcept { return *video_; }
    /// Animators.
    [[nodiscard]] AnimationSystem& animation() noexcept { return *animation_; }
    /// Particle systems.
    [[nodiscard]] ParticleSimulation& particles() noexcept { return *particles_; }

private:
    FrameLoop& loop_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<VideoSystem> video_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<ParticleSimulation> particles_;
};

}  // namespace engine
