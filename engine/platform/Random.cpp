/*
 * Draws uniform numbers from one generator shared by all callers, so each draw moves the same
 * sequence on and a new seed affects everyone. No lock guards it.
 */
#include "engine/platform/Random.h"

#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

}  // namespace

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    // uniform_real_distribution is half-open; widening the top by one step includes `max`.
    std::uniform_real_distribution<float> dist(
        min, std::nextafter(max, std::numeric_limits<float>::max()));
    float v = dist(generator());
    // The widened top can yield a value just above max, which is cut back.
    return v > max ? max : v;
}

int Random::rangeInt(int min, int max) {
    // An empty range would break the distribution's rule that its low end not exceed its high end.
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(generator());
}

void Random::seed(std::uint32_t seed) {
    generator().seed(seed);
}

}  // namespace engine
