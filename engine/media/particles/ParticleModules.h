// The settings of a particle system, grouped as the usual engines group them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// A value that is either constant (min == max) or drawn uniformly between two constants for each
/// particle.
struct MinMaxFloat {
    /// The lower bound (the value, when constant).
    float min = 0.0f;
    /// The upper bound.
    float max = 0.0f;
    MinMaxFloat() = default;
    /// The constant `constant`.
    MinMaxFloat(float constant)
        : min(constant), max(constant) {}  // NOLINT: a constant reads as one
    /// Drawn between `lo` and `hi` for each particle.
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    /// Whether min and max are equal.
    [[nodiscard]] bool isConstant() const noexcept { return min == max; }
};

/// Where particles live: in the object's local space (they move with it) or in the world (left
/// behind).
enum class ParticleSimulationSpace : int { Local = 0, World = 1 };

/// What each particle is when it is born, and how the system's time runs.
struct ParticleMainModule {
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    /// Start the next cycle when one ends.
    bool loop = true;
    /// Seconds after play() before the first particle (the constant start delay).
    float startDelayMultiplier = 0.0f;
    /// Seconds each particle lives.
    MinMaxFloat startLifetime{5.0f};
    /// Units a second it starts with, in the shape's direction.
    MinMaxFloat startSpeed{5.0f};
    /// World units across.
    MinMaxFloat startSize{1.0f};
    /// Each particle's colour.
    Color startColor = Color::white;
    /// Multiplies (0, -9.81, 0) m/s².
    float gravityModifier = 0.0f;
    /// Multiplies the time the system advances by (2 = twice as fast).
    float simulationSpeed = 1.0f;
    /// Advance on unscaled time instead of scaled game time.
    bool useUnscaledTime = false;
    /// Local or World.
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// No more are alive at once; emission beyond it is dropped.
    int maxParticles = 1000;
    /// Play when enabled (added to an active object, or its object activated).
    bool playOnAwake = true;
};

/// A number of particles emitted at once at a time of each cycle.
struct ParticleBurst {
    float time = 0.0f;  ///< seconds into the cycle
    /// How many.
    int count = 10;
};

/// How many particles are born: a steady rate and bursts.
struct ParticleEmissionModule {
    /// Off: nothing is emitted (emit() still works).
    bool enabled = true;
    /// Particles per second.
    float rateOverTime = 10.0f;
    /// Bursts of each cycle, by time.
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType : int { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5 };

/// Where particles start and which way they fly: out of a cone along +z (opening `angle`
/// degrees, base `radius`), out of a sphere or hemisphere (+z half) from within `radius`, or
/// along +z from a box of `boxSize`. Disabled: from the centre along +z.
struct ParticleShapeModule {
    /// Off: from the centre along +z.
    bool enabled = true;
    /// The shape.
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    /// A cone's opening, in degrees.
    float angle = 25.0f;
    /// A cone's base, or a sphere's radius.
    float radius = 1.0f;
    /// A box's size along x, y and z.
    float boxSize[3] = {1.0f, 1.0f, 1.0f};
};

}  // namespace engine
