// Particle systems on the manual clock: emission, lifetimes, states, and exact repetition.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/log/LogCapture.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::ParticleSystem;

// Checks particle systems by running a known span of time and comparing counts, ages and
// positions. make() gives a test a stopped, empty system that emits 10 particles a second, each
// living 10 s, so in these short runs the count equals the births unless the test changes that. A
// test then adjusts the modules, calls play(), emit() or simulate(), and moves the clock with
// step(). The last tests read the same settings from template text and expect malformed ones to be
// refused.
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
        // Compared with no tolerance: equal seeds and equal frame times must give exactly the same
        // values, not just close ones.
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
    // With the time scale at 0.5 the eight steps are 1 s of game time: 10 particles. A delay of
    // 0.5 s leaves 0.5 s and 5, speed 2 doubles it to 20, and unscaled time counts the whole 2 s,
    // again 20.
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
        // s refers to a component of the object destroyed here, so nothing may use it afterwards.
        engine::destroyImmediate(s.sceneObject());
    }
}

TEST_F(ParticleTest, ParticlesMoveAtTheirSpeedAndDieAfterTheirLifetime) {
    auto& s = make("Fountain");
    s.emission.rateOverTime = 0.0f;
    // With the steady rate at 0 the burst at time 0 is the sole source, so all five have the same
    // age.
    s.emission.bursts = {{0.0f, 5}};
    s.shape.enabled = false;  // straight along +z from the centre
    s.main.startSpeed = 2.0f;
    s.main.startLifetime = 1.0f;
    // Cycle length and lifetime are both 1 s, so on the fourth 0.25 s step the particles die and
    // the cycle ends together.
    s.main.duration = 1.0f;
    s.main.loop = false;
    s.sceneObject().transform().setPosition({0, 10, 0});
    s.main.simulationSpace = engine::ParticleSimulationSpace::World;
    s.play();
    step(0.25);
    ASSERT_EQ(s.particleCount(), 5);
    step(0.25);  // born at the play, they have flown 0.5 s
    // Speed 2 for 0.5 s is 1 along z. Exact comparison works because 0.25 and 2 have exact binary
    // forms.
    for (const auto& p : s.particles()) EXPECT_EQ(p.position, glm::vec3(0, 10, 1));
    step(0.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.particleCount(), 5);
    step(0.25);
    // An age equal to the lifetime already counts as dead.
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
    // The oldest particle is still under 3 s old after this, far from its 10 s lifetime, so any
    // drop in the count would come from the stop.
    step(0.25, 4);
    EXPECT_EQ(s.particleCount(), 20);  // they live out their lives
    EXPECT_TRUE(s.isAlive());
    s.clear();
    EXPECT_EQ(s.particleCount(), 0);
    EXPECT_TRUE(s.isStopped());
    s.main.maxParticles = 3;
    // emit() works on a stopped system and at once, with no step, but maxParticles cuts the 5 to
    // 3.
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
    // Playing the parent also starts the child, which was stopped just before; both then emit 10
    // in the 1 s that follows, 20 together.
    parent.play();
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_TRUE(sparks.isPlaying());
    step(0.25, 4);
    EXPECT_EQ(sparks.particleCount(), 10);
    EXPECT_EQ(engine::MediaSystems::current().particles().particleCount(), 20);
    // With false the stop applies to the parent alone and leaves the child running.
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
    // Runs 1 s of the system's time inside the call and leaves it paused, so the steps after it
    // add nothing.
    s.simulate(1.0f);
    EXPECT_EQ(s.particleCount(), 10);
    EXPECT_TRUE(s.isPaused());
    step(0.25, 4);
    EXPECT_EQ(s.particleCount(), 10);
}

// Every setting a template can carry, with values away from the defaults.
constexpr const char* kSparksTemplate = R"({"root": {"name": "Sparks", "components": [
    {"type": "ParticleSystem", "fields": {
        "randomSeed": 7, "useAutoRandomSeed": false,
        "main.duration": 2, "main.loop": false, "main.startDelayMultiplier": 0.5,
        "main.startLifetime": 10, "main.startSpeed": {"min": 1, "max": 3},
        "main.startSize": 0.25, "main.startColor": "#FF0000", "main.gravityModifier": 0.5,
        "main.simulationSpeed": 2, "main.useUnscaledTime": true, "main.simulationSpace": 1,
        "main.maxParticles": 20, "main.playOnAwake": true,
        "emission.enabled": true, "emission.rateOverTime": 10,
        "emission.bursts": [{"time": 0.5, "count": 3}],
        "shape.enabled": true, "shape.shapeType": 5, "shape.angle": 10, "shape.radius": 2,
        "shape.boxSize": {"x": 2, "y": 0, "z": 0}}}]}})";

TEST_F(ParticleTest, ATemplateSetsEveryModuleSettingAndTheCopyPlaysByThem) {
    auto templ = engine::readTemplate(kSparksTemplate, {.fileName = "Sparks.template"});
    ASSERT_TRUE(templ);
    auto copy = engine::instantiate(*templ);
    ASSERT_TRUE(copy);
    const auto& s = *copy->getComponent<ParticleSystem>();
    EXPECT_EQ(s.randomSeed, 7u);
    EXPECT_EQ(s.main.duration, 2.0f);
    EXPECT_FALSE(s.main.loop);
    EXPECT_EQ(s.main.startDelayMultiplier, 0.5f);
    // A single number in the file becomes a range whose min and max are equal.
    EXPECT_TRUE(s.main.startLifetime.isConstant());
    EXPECT_EQ(s.main.startLifetime.min, 10.0f);
    EXPECT_EQ(s.main.startSpeed.min, 1.0f);
    EXPECT_EQ(s.main.startSpeed.max, 3.0f);
    EXPECT_EQ(s.main.startSize.max, 0.25f);
    EXPECT_EQ(s.main.startColor, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(s.main.gravityModifier, 0.5f);
    EXPECT_EQ(s.main.simulationSpeed, 2.0f);
    EXPECT_TRUE(s.main.useUnscaledTime);
    // The file stores enumerators as numbers, here 1, and 5 for the box shape below, so
    // renumbering them would change what existing templates mean.
    EXPECT_EQ(s.main.simulationSpace, engine::ParticleSimulationSpace::World);
    EXPECT_EQ(s.main.maxParticles, 20);
    ASSERT_EQ(s.emission.bursts.size(), 1u);
    EXPECT_EQ(s.emission.bursts[0].time, 0.5f);
    EXPECT_EQ(s.emission.bursts[0].count, 3);
    EXPECT_EQ(s.shape.shapeType, engine::ParticleShapeType::Box);
    EXPECT_EQ(s.shape.angle, 10.0f);
    EXPECT_EQ(s.shape.radius, 2.0f);
    EXPECT_EQ(s.shape.boxSize[0], 2.0f);
    EXPECT_EQ(s.shape.boxSize[1], 0.0f);

    // It played on awake. Its own time runs twice as fast as the game's: 0.25 s of game time
    // is the whole start delay, then 10 particles per second of its own, the burst at 0.5 s into
    // the cycle, and no more than 20 in all; the cycle of 2 s does not loop.
    EXPECT_TRUE(s.isPlaying());
    // Each step is 0.5 s of the system's time. The first uses up the delay: 0. At 0.5 s into the
    // cycle there are 5, as a burst exactly on a step's end waits for the next step; at 1 s 10 + 3
    // = 13; at 1.5 s 15 + 3 = 18; at 2 s 20 + 3 = 23 is cut to 20. Later steps add none, and no
    // particle reaches its 10 s lifetime.
    const int counts[] = {0, 5, 13, 18, 20, 20, 20};
    for (int expected : counts) {
        step(0.25);
        EXPECT_EQ(s.particleCount(), expected);
    }
    EXPECT_FALSE(s.isEmitting());
    // Born in a 2 m wide box, flying along +z between 1 and 3 m/s, and falling.
    bool outsideTheDefaultBox = false;
    for (const auto& p : s.particles()) {
        EXPECT_EQ(p.size, 0.25f);
        EXPECT_LE(std::abs(p.position.x), 1.0f);
        outsideTheDefaultBox = outsideTheDefaultBox || std::abs(p.position.x) > 0.5f;
        EXPECT_GE(p.velocity.z, 1.0f);
        EXPECT_LE(p.velocity.z, 3.0f);
        // The box is flat in y and the launch is along z, so downward speed can come from gravity
        // alone.
        EXPECT_LT(p.velocity.y, 0.0f);
    }
    EXPECT_TRUE(outsideTheDefaultBox);

    // Written back, the settings read again as they were.
    const std::string text = engine::writeTemplate(*templ);
    auto again = engine::readTemplate(text, {.fileName = "Again.template"});
    ASSERT_TRUE(again) << text;
    // Compares text with text: writing, reading and writing again must change nothing.
    EXPECT_EQ(engine::writeTemplate(*again), text);
    EXPECT_NE(text.find(R"("main.startSpeed": {)"), std::string::npos) << text;
}

TEST_F(ParticleTest, AModuleSettingOfTheWrongShapeFailsTheFile) {
    // A string where a number or range belongs, then unknown keys inside a range and inside a
    // burst.
    const char* bad[] = {R"("main.startLifetime": "long")",
                         R"("main.startSpeed": {"min": 1, "mid": 2})",
                         R"("emission.bursts": [{"time": 0, "amount": 3}])"};
    for (const char* field : bad) {
        // A new capture for each case, so the count of 1 covers that case's file alone.
        engine::LogCapture log;
        const std::string text = std::string(R"({"root": {"components": [)") +
                                 R"({"type": "ParticleSystem", "fields": {)" + field + "}}]}}";
        EXPECT_FALSE(engine::readTemplate(text, {.fileName = "Bad.template"})) << field;
        EXPECT_EQ(log.count(engine::LogType::Error), 1) << field;
    }
}

}  // namespace
}  // namespace lframe::test
