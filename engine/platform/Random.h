// Uniform random numbers for game code.
#pragma once

#include <cstdint>

namespace engine {

/// One engine-wide generator, seeded from the system at start; tests may seed it.
///
/// \code
///   float spread = engine::Random::range(-5.0f, 5.0f);
///   const Item& loot = items[engine::Random::rangeInt(0, static_cast<int>(items.size()))];
///   if (engine::Random::value() < 0.1f) dropRareItem();
///   engine::Random::seed(42);   // the same sequence every run, for replays and tests
/// \endcode
class Random {
public:
    /// A float in [min, max], both ends included. With min > max the ends are swapped.
    [[nodiscard]] static float range(float min, float max);
    /// An int in [min, max), like a count; min when max <= min.
    [[nodiscard]] static int rangeInt(int min, int max);
    /// A float in [0, 1], both ends included.
    [[nodiscard]] static float value() { return range(0.0f, 1.0f); }
    /// Restarts the sequence: the same seed gives the same numbers every run. Until seeded, the
    /// generator starts from the system's random device, so runs differ. Main thread, like every
    /// call here.
    static void seed(std::uint32_t seed);
};

}  // namespace engine
