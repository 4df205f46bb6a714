// The settings of a particle system, grouped as the usual engines group them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// A value that is either constant (min == max) or drawn uniformly between two constants for each
/// particle.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float constant)
        : min(constant), max(constant) {}  // NOLINT: a constant reads as one
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    [[nodiscard]] bool isConstant() const noexcept { return min == max; }
};

enum class ParticleSimulationSpace : int { Local = 0, World = 1 };

struct ParticleMainModule {
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool loop = true;
    /// Seconds after play() before the first particle (the constant start delay).
    float startDelayMultiplier = 0.0f;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    Color startColor = Color::white;
    /// Multiplies (0, -9.81, 0) m/s².
    float gravityModifier = 0.0f;
    /// Multiplies the time the system advances by (2 = twice as fast).
    float simulationSpeed = 1.0f;
    /// Advance on unscaled time instead of scaled game time.
    bool useUnscaledTime = false;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    /// Play when enabled (added to an active object, or its object activated).
    bool playOnAwake = true;
};

struct ParticleBurst {
    float time = 0.0f;  ///< seconds into the cycle
    int count = 10;
};

struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles per second.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType : int { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5 };

/// Where particles start and which way they fly: out of a cone along +z (opening `angle`
/// degrees, base `radius`), out of a sphere or hemisphere (+z half) from within `radius`, or
/// along +z from a box of `boxSize`. Disabled: from the centre along +z.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    float boxSize[3] = {1.0f, 1.0f, 1.0f};
};

}  // namespace engine
