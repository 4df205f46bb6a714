// The particle systems' own random numbers: seeded, and the same on every machine.
#pragma once

#include <cstdint>

namespace engine {

/// PCG32 (O'Neill): small, fast, and its sequence depends on nothing but the seed, so a
/// seeded simulation repeats exactly.
class ParticleRandom {
public:
    /// A generator at the start of the sequence of `seed`.
    explicit ParticleRandom(std::uint64_t seed = 0) { reseed(seed); }

    /// Restarts the sequence of `seed`.
    void reseed(std::uint64_t seed) noexcept {
        state_ = 0;
        next();
        state_ += seed;
        next();
    }
    /// The next number of the sequence, all 32 bits random.
    std::uint32_t next() noexcept {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }
    /// [0, 1)
    float value() noexcept { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    /// [lo, hi)
    float range(float lo, float hi) noexcept { return lo + (hi - lo) * value(); }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

}  // namespace engine
