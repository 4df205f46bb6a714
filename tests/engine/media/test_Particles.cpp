// Particle systems on the manual clock: emission, lifetimes, states, and exact repetition.
#include <gtest/gtest.h>

#include "engine/media/MediaSystems.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::ParticleSystem;

class ParticleTest : public lframe::test::EngineFixture {
protected:
    ParticleSystem& make(const char* name, std::uint32_t seed = 1) {
        auto object = engine::SceneObject::create(name);
        auto& s = *object->addComponent<ParticleSystem>();
        s.main.playOnAwake = false;
        s.main.startLifetime = 10.0f;
        s.emission.rateOverTime = 10.0f;
        s.randomSeed = seed;
        // Added to an active object, it played on awake with the defaults.
        s.stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        return s;
    }
};

TEST_F(ParticleTest, TheSameSeedAndFrameTimesGiveTheSameParticlesExactly) {
    auto& a = make("A", 42);
    auto& b = make("B", 42);
    auto& c = make("C", 43);
    for (auto* s : {&a, &b, &c}) {
        s->main.startSpeed = {1.0f, 4.0f};
        s->main.startSize = {0.5f, 2.0f};
        s->main.gravityModifier = 0.5f;
        s->shape.shapeType = engine::ParticleShapeType::Sphere;
        s->play();
    }
    step(1.0 / 60, 90);
    ASSERT_EQ(a.particleCount(), 15);
    ASSERT_EQ(b.particleCount(), a.particleCount());
    bool differs = false;
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << i;
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size) << i;
        differs = differs || a.particles()[i].position != c.particles()[i].position;
    }
    EXPECT_TRUE(differs);
    // Played again from stopped, the sequence starts over.
    const auto first = a.particles()[0].position;
    a.stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    a.play();
    step(1.0 / 60, 90);
    EXPECT_EQ(a.particles()[0].position, first);
}

TEST_F(ParticleTest, EmissionFollowsRateDelayAndSimulationSpeed) {
    struct Case {
        float delay;
        float speed;
        bool unscaled;
        int count;
    };
    const Case cases[] = {{0.0f, 1.0f, false, 10},
                          {0.5f, 1.0f, false, 5},
                          {0.0f, 2.0f, false, 20},
                          {0.0f, 1.0f, true, 20}};
    engine_->setTimeScale(0.5f);
    for (const Case& c : cases) {
        auto& s = make("S");
        s.main.startDelayMultiplier = c.delay;
        s.main.simulationSpeed = c.speed;
        s.main.useUnscaledTime = c.unscaled;
        s.play();
        step(0.25, 8);  // 2 s of real time, 1 s of game time
        EXPECT_EQ(s.particleCount(), c.count) << c.delay << " " << c.speed << " " << c.unscaled;
        engine::destroyImmediate(s.sceneObject());
    }
}

TEST_F(ParticleTest, ParticlesMoveAtTheirSpeedAndDieAfterTheirLifetime) {
    auto& s = make("Fountain");
    s.emission.rateOverTime = 0.0f;
    s.emission.bursts = {{0.0f, 5}};
    s.shape.enabled = false;  // straight along +z from the centre
    s.main.startSpeed = 2.0f;
    s.main.startLifetime = 1.0f;
    s.main.duration = 1.0f;
    s.main.loop = false;
    s.sceneObject().transform().setPosition({0, 10, 0});
    s.main.simulationSpace = engine::ParticleSimulationSpace::World;
    s.play();
    step(0.25);
    ASSERT_EQ(s.particleCount(), 5);
    step(0.25);  // born at the play, they have flown 0.5 s
    for (const auto& p : s.particles()) EXPECT_EQ(p.position, glm::vec3(0, 10, 1));
    step(0.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.particleCount(), 5);
    step(0.25);
    EXPECT_EQ(s.particleCount(), 0);
    EXPECT_FALSE(s.isPlaying());  // its one cycle is over and nothing is left
    EXPECT_FALSE(s.isAlive());
}

TEST_F(ParticleTest, StopPauseAndClearDoWhatTheySay) {
    auto& s = make("S");
    s.play();
    step(0.25, 4);
    ASSERT_EQ(s.particleCount(), 10);
    s.pause();
    step(0.25, 4);
    EXPECT_TRUE(s.isPaused());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.particleCount(), 10);
    EXPECT_FLOAT_EQ(s.particles()[0].age, 0.9f);  // the first was born 0.1 s after the play
    s.play();                                     // resumes
    step(0.25, 4);
    EXPECT_EQ(s.particleCount(), 20);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.isEmitting());
    step(0.25, 4);
    EXPECT_EQ(s.particleCount(), 20);  // they live out their lives
    EXPECT_TRUE(s.isAlive());
    s.clear();
    EXPECT_EQ(s.particleCount(), 0);
    EXPECT_TRUE(s.isStopped());
    s.main.maxParticles = 3;
    s.emit(5);
    EXPECT_EQ(s.particleCount(), 3);
}

TEST_F(ParticleTest, ChildrenFollowAndDeactivationClearsUntilPlayOnAwakePlaysAgain) {
    auto& parent = make("Effect");
    auto child = engine::SceneObject::create("Sparks", &parent.sceneObject());
    auto& sparks = *child->addComponent<ParticleSystem>();  // plays on awake
    sparks.emission.rateOverTime = 10.0f;
    EXPECT_TRUE(sparks.isPlaying());
    sparks.stop();
    parent.play();
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_TRUE(sparks.isPlaying());
    step(0.25, 4);
    EXPECT_EQ(sparks.particleCount(), 10);
    EXPECT_EQ(engine::MediaSystems::current().particles().particleCount(), 20);
    parent.stop(false);
    EXPECT_TRUE(sparks.isPlaying());
    parent.play();
    parent.sceneObject().setActive(false);
    EXPECT_EQ(sparks.particleCount(), 0);
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_FALSE(parent.isPlaying());
    parent.sceneObject().setActive(true);
    EXPECT_TRUE(sparks.isPlaying());   // on awake
    EXPECT_FALSE(parent.isPlaying());  // not on awake
}

TEST_F(ParticleTest, SimulateRunsAheadAndPauses) {
    auto& s = make("Preview");
    s.simulate(1.0f);
    EXPECT_EQ(s.particleCount(), 10);
    EXPECT_TRUE(s.isPaused());
    step(0.25, 4);
    EXPECT_EQ(s.particleCount(), 10);
}

}  // namespace
