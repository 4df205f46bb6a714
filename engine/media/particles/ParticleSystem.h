// Particle effects: many small short-lived points emitted and moved by a seeded simulation.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/media/particles/ParticleModules.h"
#include "engine/media/particles/ParticleRandom.h"
#include "engine/object/Behaviour.h"

namespace engine {

class ParticleSimulation;

/// One live particle.
struct Particle {
    glm::vec3 position{0.0f};  ///< in the system's space (its object's local space, or the world)
    /// Units a second, in the same space.
    glm::vec3 velocity{0.0f};
    /// Seconds since it was born.
    float age = 0.0f;
    /// Seconds it lives; it dies when its age reaches this.
    float lifetime = 0.0f;
    /// World units across.
    float size = 1.0f;
    /// Its colour.
    Color color = Color::white;
    /// Its own random number, drawn when born.
    std::uint32_t randomSeed = 0;
};

enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

/// Emits particles from its object (shape module), at a rate and in bursts (emission module),
/// with a lifetime, speed, size and colour drawn when each is born (main module), and moves them
/// every frame in the Render phase, before anything is drawn. A ParticleRenderer on the same object
/// draws them.
///
/// Time: scaled game time (unscaled with main.useUnscaledTime) × main.simulationSpeed. After
/// play(), nothing is emitted for main.startDelayMultiplier seconds; then emission runs for
/// main.duration seconds, again and again when main.loop is set. A system that does not loop stops
/// playing once its cycle is over and its last particle has died.
///
/// Determinism: every random draw comes from the system's own generator, reseeded with
/// `randomSeed` at each play() from stopped (useAutoRandomSeed draws a new seed from
/// engine::Random instead). The same settings and the same frame times give exactly the same
/// particles, count and positions, on every run.
///
/// States: play() starts (or resumes a paused system; a playing one goes on). stop() ends
/// emission at once; by default the particles live out their lives, StopEmittingAndClear removes
/// them. pause() freezes everything. clear() removes the particles and changes nothing else.
/// The withChildren forms act on every particle system in the object's active subtree too.
/// Disabling the system or deactivating its object stops and clears it; enabling it with
/// main.playOnAwake plays it.
///
/// In data (object templates and scene files) every setting is a field: "randomSeed",
/// "useAutoRandomSeed", and each module setting as "<module>.<setting>" with the member's name
/// ("main.duration", "main.loop", "main.startDelayMultiplier", "main.startLifetime",
/// "main.startSpeed", "main.startSize", "main.startColor", "main.gravityModifier",
/// "main.simulationSpeed", "main.useUnscaledTime", "main.simulationSpace", "main.maxParticles",
/// "main.playOnAwake", "emission.enabled", "emission.rateOverTime", "emission.bursts",
/// "shape.enabled", "shape.shapeType", "shape.angle", "shape.radius", "shape.boxSize"). A start
/// value is a number or {"min": .., "max": ..}; a burst is {"time": .., "count": ..}; enumerations
/// are their numbers; shape.boxSize is {"x", "y", "z"}. A value of the wrong kind fails the file
/// as any field does (ObjectFile.h).
///
/// \code
///   {"type": "ParticleSystem", "fields": {"randomSeed": 7, "main.loop": false,
///       "main.startLifetime": {"min": 0.5, "max": 1}, "emission.rateOverTime": 0,
///       "emission.bursts": [{"time": 0, "count": 30}]}}
/// \endcode
///
/// \code
///   auto& sparks = *object->addComponent<engine::ParticleSystem>();
///   sparks.main.startLifetime = {0.5f, 1.0f};
///   sparks.main.loop = false;
///   sparks.emission.rateOverTime = 0;
///   sparks.emission.bursts = {{0.0f, 30}};
///   sparks.randomSeed = 7;
///   sparks.play();
///   engine.step(1.0 / 60, 10);
///   int alive = sparks.particleCount();
/// \endcode
class ParticleSystem final : public Behaviour {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    /// Lifetime, speed, size, colour, time and space.
    ParticleMainModule main;
    /// Rate and bursts.
    ParticleEmissionModule emission;
    /// Where particles start and which way they fly.
    ParticleShapeModule shape;
    /// The seed of each play() from stopped.
    std::uint32_t randomSeed = 0;
    /// Draw a new seed from engine::Random at each play() instead.
    bool useAutoRandomSeed = false;

    /// Starts, or resumes a paused system (see the class documentation).
    void play(bool withChildren = true);
    /// Ends emission; StopEmittingAndClear also removes the particles.
    void stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes emission and particles.
    void pause(bool withChildren = true);
    /// Removes every particle; the state stays.
    void clear(bool withChildren = true);
    /// Restarts (when `restart`) and advances `seconds` at once, in steps of at most 1/60 s, then
    /// pauses, as a preview.
    void simulate(float seconds, bool withChildren = true, bool restart = true);
    /// Emits `count` particles now, playing or not.
    void emit(int count);

    /// Played and not paused; false from stop() on, while its particles may still live out
    /// their lives (isAlive()).
    [[nodiscard]] bool isPlaying() const noexcept { return playing_ && !paused_; }
    /// Emitting now (not after stop(), not while paused).
    [[nodiscard]] bool isEmitting() const noexcept { return emitting_ && !paused_; }
    /// Paused by pause() (or simulate()).
    [[nodiscard]] bool isPaused() const noexcept { return paused_; }
    /// Neither playing nor paused.
    [[nodiscard]] bool isStopped() const noexcept { return !playing_ && !paused_; }
    /// Playing, or with particles left (here or, withChildren, below).
    [[nodiscard]] bool isAlive(bool withChildren = true) const;
    /// Seconds into the current emission cycle (after the start delay).
    [[nodiscard]] float time() const noexcept { return static_cast<float>(cycleTime_); }

    /// Particles alive now.
    [[nodiscard]] int particleCount() const noexcept { return static_cast<int>(particles_.size()); }
    /// The live particles.
    [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return particles_; }

    /// Advances by `seconds` of the system's own time (already scaled by simulationSpeed).
    void advance(double seconds);

protected:
    /// Joins the engine's particle simulation.
    void onCreated() override;
    /// Leaves it.
    void onDestroyed() override;
    /// Plays when main.playOnAwake is set.
    void onEnabled() override;
    /// Stops and clears.
    void onDisabled() override;

private:
    friend class ParticleSimulation;

    template <class Action>
    void forEach(bool withChildren, Action action);
    void playSelf();
    void emitOne(float age);
    void emitOver(double seconds);

    std::vector<Particle> particles_;
    ParticleRandom random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    double delayLeft_ = 0.0;
    double cycleTime_ = 0.0;
    double rateCarry_ = 0.0;  // fraction of a particle owed by the rate
    ParticleSimulation* system_ = nullptr;
};

}  // namespace engine
