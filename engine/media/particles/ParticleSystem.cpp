// Particle systems: emission cycles, the shapes particles start from, and their motion.
#include "engine/media/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/media/MediaSystems.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A constant takes no number from the generator, so turning one into a range shifts the draws
// after it. The bounds may come in either order: {3, 1} draws from 1 to 3.
float draw(const MinMaxFloat& v, ParticleRandom& random) {
    return v.isConstant() ? v.min : random.range(std::min(v.min, v.max), std::max(v.min, v.max));
}

// A direction uniformly on the unit sphere.
glm::vec3 anyDirection(ParticleRandom& random) {
    // Slices of equal height on a sphere have equal area, so an even z with an even angle gives
    // even directions. The max() below keeps rounding from putting a negative number under the
    // root.
    const float z = random.range(-1.0f, 1.0f);
    const float a = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Start position and direction in the system's local space.
void shapeStart(const ParticleShapeModule& shape, ParticleRandom& random, glm::vec3& position,
                glm::vec3& direction) {
    position = glm::vec3(0.0f);
    direction = glm::vec3(0.0f, 0.0f, 1.0f);
    if (!shape.enabled) return;
    switch (shape.shapeType) {
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            direction = anyDirection(random);
            if (shape.shapeType == ParticleShapeType::Hemisphere)
                direction.z = std::abs(direction.z);
            // Volume grows with the cube of the radius, so the cube root spreads the starts
            // evenly: a draw of 0.125 lands at half the radius. Without it they would crowd the
            // centre.
            position = direction * (shape.radius * std::cbrt(random.value()));
            break;
        }
        case ParticleShapeType::Cone: {
            const float a = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
            // The square root does the same for a disc: a draw of 0.25 lands at half the radius.
            const float r = shape.radius * std::sqrt(random.value());
            const glm::vec2 onBase{std::cos(a), std::sin(a)};
            position = glm::vec3(onBase * r, 0.0f);
            // Particles at the rim lean out by the full angle, the centre goes straight.
            const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * kDegrees);
            // A cone without a base would divide 0 by 0 here, so the lean is drawn instead.
            const float lean = shape.radius > 0.0f ? r / shape.radius : random.value();
            direction = glm::normalize(glm::vec3(onBase * (spread * lean), 1.0f));
            break;
        }
        case ParticleShapeType::Box: {
            position = {random.range(-0.5f, 0.5f) * shape.boxSize[0],
                        random.range(-0.5f, 0.5f) * shape.boxSize[1],
                        random.range(-0.5f, 0.5f) * shape.boxSize[2]};
            break;
        }
    }
}

}  // namespace

// Also covers destruction without onDestroyed(); remove() clears system_, so the second of the two
// does nothing.
ParticleSystem::~ParticleSystem() {
    if (system_ != nullptr) system_->remove(*this);
}

void ParticleSystem::onCreated() {
    if (system_ == nullptr) MediaSystems::current().particles().add(*this);
}

void ParticleSystem::onDestroyed() {
    if (system_ != nullptr) system_->remove(*this);
}

void ParticleSystem::onEnabled() {
    // Only this system: others in the subtree get their own onEnabled().
    if (main.playOnAwake) play(false);
}

void ParticleSystem::onDisabled() {
    stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

template <class Action>
void ParticleSystem::forEach(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : sceneObject().getComponentsInChildren<ParticleSystem>())
        action(*system);
    // An inactive object has no active subtree, but the call still means this system.
    if (!sceneObject().activeInHierarchy()) action(*this);
}

// Resuming returns before the reseed, so the cycle, the delay and the random sequence go on where
// they stopped. playing_ outlasts emitting_ until the last particle dies, so a call during that
// time changes nothing.
void ParticleSystem::playSelf() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    const auto seed = useAutoRandomSeed
                          ? static_cast<std::uint32_t>(Random::rangeInt(0, 0x7FFFFFFF))
                          : randomSeed;
    random_.reseed(seed);
    playing_ = true;
    emitting_ = true;
    delayLeft_ = std::max(0.0f, main.startDelayMultiplier);
    cycleTime_ = 0.0;
    rateCarry_ = 0.0;
}

void ParticleSystem::play(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& s) { s.playSelf(); });
}

// Particles left by StopEmitting still move, because advance() returns early for a stopped system
// only when it has none.
void ParticleSystem::stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    forEach(withChildren, [behavior](ParticleSystem& s) {
        s.playing_ = false;
        s.emitting_ = false;
        s.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.particles_.clear();
    });
}

void ParticleSystem::pause(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& s) {
        // An idle system is not marked, or the next play() would only clear the mark instead of
        // starting.
        if (s.playing_ || !s.particles_.empty()) s.paused_ = true;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::simulate(float seconds, bool withChildren, bool restart) {
    forEach(withChildren, [seconds, restart](ParticleSystem& s) {
        if (restart) {
            // playSelf() starts only a system that is neither playing nor paused, and stop()
            // clears both flags.
            s.stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
            s.playSelf();
        }
        // advance() does nothing while paused, so the flag is lifted for the loop and set again
        // after it.
        s.paused_ = false;
        constexpr double kStep = 1.0 / 60.0;
        double left = std::max(0.0f, seconds) * std::max(0.0f, s.main.simulationSpeed);
        // At speed 1, 0.04 s runs as two steps of 1/60 s and a last one of about 0.0067 s.
        while (left > 0.0) {
            const double dt = std::min(left, kStep);
            s.advance(dt);
            left -= dt;
        }
        s.paused_ = true;
    });
}

bool ParticleSystem::isAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* s : sceneObject().getComponentsInChildren<ParticleSystem>())
        if (s->playing_ || !s->particles_.empty()) return true;
    return false;
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emitOne(0.0f);
}

void ParticleSystem::emitOne(float age) {
    // Returns before any draw, so a particle refused at the limit leaves the random sequence
    // untouched.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    Particle p;
    glm::vec3 direction;
    // The order of the draws (shape, speed, lifetime, size, seed) is part of what a seed
    // reproduces; reordering these lines changes the effects of existing seeds.
    shapeStart(shape, random_, p.position, direction);
    p.velocity = direction * draw(main.startSpeed, random_);
    p.lifetime = draw(main.startLifetime, random_);
    p.size = draw(main.startSize, random_);
    p.color = main.startColor;
    p.randomSeed = random_.next();
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.transformPoint(p.position);
        p.velocity = t.rotation() * p.velocity;
    }
    // Born `age` seconds before the end of the step: it has already moved that long, so a
    // steady rate makes an even stream instead of one clump per frame.
    p.age = age;
    // Velocity before position, as in advance(). With age 0 neither changes.
    p.velocity.y -= kGravity * main.gravityModifier * age;
    p.position += p.velocity * age;
    // A particle whose life would end within the step is dropped, though its draws are spent. A
    // lifetime of 0 therefore never yields a particle.
    if (p.age < p.lifetime) particles_.push_back(p);
}

// Works in rounds, one for each stretch of a cycle the step covers. With duration 5, cycle time
// 4.9 and a looping step of 0.3 s, the first round covers 4.9 to 5 and the second 0 to 0.2.
void ParticleSystem::emitOver(double seconds) {
    // The lower bound keeps a looping system of duration 0 from going round forever without using
    // up time.
    const double duration = std::max(1e-4f, main.duration);
    const double window = seconds;
    double consumed = 0.0;  // of the window, before this round
    // Age at the end of the step of a particle born at cycle time `at` in the round from t0.
    auto ageOf = [&](double t0, double at) {
        return static_cast<float>(std::max(0.0, window - consumed - (at - t0)));
    };
    while (emitting_) {
        // A cycle shortened below where it was ends now.
        const double t0 = std::min(cycleTime_, duration);
        const double t1 = std::min(duration, t0 + seconds);
        // What rounding leaves over is not worth another round.
        if (t1 <= t0 && t0 < duration) break;
        seconds -= t1 - t0;
        if (emission.enabled) {
            const double rate = std::max(0.0f, emission.rateOverTime);
            // At rate 10 with 0.5 carried over, a round of 0.25 s brings the carry to 3: three
            // births, 0.05, 0.15 and 0.25 s into the round, and nothing left over. The carry stays
            // below 1 between rounds, so rate 0 gives no births and the division is not reached.
            const double before = rateCarry_;
            rateCarry_ += rate * (t1 - t0);
            const auto due = static_cast<int>(std::floor(rateCarry_));
            rateCarry_ -= due;
            for (int n = 1; n <= due; ++n) emitOne(ageOf(t0, t0 + (n - before) / rate));
            // A burst on the border of two rounds belongs to the later one, so it fires once. One
            // exactly at the cycle's end has no later round and fires in the round that reaches
            // the end; one beyond the duration does not fire.
            for (const auto& burst : emission.bursts)
                if (burst.time >= t0 &&
                    (burst.time < t1 || (t1 >= duration && burst.time <= duration && t0 < t1)))
                    for (int n = 0; n < burst.count; ++n) emitOne(ageOf(t0, burst.time));
        }
        // Added after the births, since ageOf() reads `consumed` as the time before this round.
        consumed += t1 - t0;
        cycleTime_ = t1;
        if (t1 >= duration) {
            if (main.loop) {
                cycleTime_ = 0.0;
            } else {
                emitting_ = false;
            }
        }
        if (seconds <= 0.0) break;
    }
}

// Existing particles move before new ones are emitted: emitOne() has already moved a newborn by
// its age, and the loop would move it a second time.
void ParticleSystem::advance(double seconds) {
    if (paused_ || seconds <= 0.0) return;
    if (!playing_ && particles_.empty()) return;
    const auto dt = static_cast<float>(seconds);
    const float fall = kGravity * main.gravityModifier * dt;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays, so it is handled next. Removal is
            // cheap, but particles() is not kept in order of birth.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        double left = seconds;
        // A delay ending within the step leaves the rest for emission: 0.01 s of a 1/60 s step
        // leaves about 0.0067 s.
        if (delayLeft_ > 0.0) {
            const double wait = std::min(delayLeft_, left);
            delayLeft_ -= wait;
            left -= wait;
        }
        if (left > 0.0) emitOver(left);
    }
    // Emission ended by itself in emitOver(); the system counts as playing until its last particle
    // is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
