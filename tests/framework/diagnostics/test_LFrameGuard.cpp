// The frame guard: missing component entries reported once with the checked object's name, and
// the walk over a scene's real-time lights; both silent while the guard is off.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics/LFrameGuard.h"
#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Light.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::Light;
using engine::LightBakeMode;
using engine::LightType;
using Lights = std::vector<Light*>;

// Builds small object trees and lights, passes them to the static functions of LFrameGuard, and
// judges the outcome by the returned lists and by the messages captured in log_. Marker adds no
// behaviour; it serves as a component that is really present, beside entries that are missing. The
// switch the tests flip, UseFrameGuard, sits in the settings reached through LSetting::Common(),
// so the fixture loads those before a test body runs.
class Marker : public engine::Behaviour {};

class LFrameGuardTest : public EngineFixture {
protected:
    LFrameGuardTest() { static_cast<void>(LSerialize::Load<LSetting>(true)); }
};

TEST_F(LFrameGuardTest, MissingEntryInAnInactiveGrandchildIsReportedOnceWithTheCheckedName) {
    auto root = engine::SceneObject::create("Enemy");
    root->addComponent<Marker>();
    auto arm = engine::SceneObject::create("Arm", root.get());
    auto hand = engine::SceneObject::create("Hand", arm.get());
    // Only Arm is switched off; Hand is inactive through its parent. The check therefore has to
    // descend into inactive objects to find Hand's entries.
    arm->setActive(false);
    hand->addMissingComponent("Game.OldScript");
    hand->addMissingComponent("Game.OtherOldScript");
    // This makes three missing entries in two branches, yet the expected list below holds a single
    // error for the whole check.
    engine::SceneObject::create("Leg", root.get())->addMissingComponent("Game.Third");

    LFrameGuard::ComponentError(root);
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (std::vector<std::string>{"ComponentError_Check ERROR name = Enemy"}));

    // Checking the child itself names the child.
    log_.clear();
    LFrameGuard::ComponentError(hand.get());
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (std::vector<std::string>{"ComponentError_Check ERROR name = Hand"}));
}

TEST_F(LFrameGuardTest, CompleteObjectsAbsentObjectsAndTheGuardSwitchedOffReportNothing) {
    auto whole = engine::SceneObject::create("Whole");
    whole->addComponent<Marker>();
    engine::SceneObject::create("Child", whole.get())->addComponent<Marker>();
    LFrameGuard::ComponentError(whole);
    // The two entries are the Marker on Whole and the one on Child, so the list covers the checked
    // object as well as its descendants.
    EXPECT_EQ(LFrameGuard::ChildComponentList.size(), 2u);

    auto broken = engine::SceneObject::create("Broken");
    broken->addMissingComponent("Game.Gone");
    // The reference outlives its object here, which makes a destroyed object a separate case from
    // the plain nullptr below.
    engine::Ref<engine::SceneObject> gone = engine::SceneObject::create("Gone");
    engine::destroyImmediate(*gone);
    LFrameGuard::ComponentError(gone);
    LFrameGuard::ComponentError(nullptr);

    LSetting::Common()->UseFrameGuard = false;
    LFrameGuard::ComponentError(broken);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);

    // The same object now yields one error, which shows that the silence before came from the
    // switch.
    LSetting::Common()->UseFrameGuard = true;
    LFrameGuard::ComponentError(broken);
    EXPECT_EQ(log_.count(engine::LogType::Error), 1);
}

TEST_F(LFrameGuardTest, RealTimeLightsOfTheSceneByTypeThenLayer) {
    auto make = [](const char* name, LightType type, int layer,
                   LightBakeMode mode = LightBakeMode::Realtime) {
        auto object = engine::SceneObject::create(name);
        object->setLayer(layer);
        Light& light = *object->addComponent<Light>();
        light.setType(type);
        light.setBakeMode(mode);
        return &light;
    };
    // Creation order differs from the expected order, so the result cannot pass unsorted.
    Light* point3 = make("Point3", LightType::Point, 3);
    Light* spot31 = make("Spot31", LightType::Spot, 31);
    Light* area0 = make("Area0", LightType::Area, 0, LightBakeMode::Mixed);
    Light* spot2 = make("Spot2", LightType::Spot, 2);
    Light* sun = make("Sun", LightType::Directional, 0);
    make("BakedPoint", LightType::Point, 0, LightBakeMode::Baked);
    make("Hidden", LightType::Point, 1)->sceneObject().setActive(false);
    // Kept-alive objects belong to another scene.
    make("KeptAlive", LightType::Point, 0)->sceneObject().keepAliveAcrossScenes();

    engine::Scene& scene = engine_->activeScene();
    // Type outranks layer: spot31 on layer 31 precedes sun on layer 0, while layers 2 and 31 order
    // the two spots. A Mixed light counts as real-time; the baked and the inactive one are left
    // out.
    EXPECT_EQ(LFrameGuard::SceneRealTimeLight(scene), (Lights{spot2, spot31, sun, point3, area0}));
    EXPECT_EQ(LFrameGuard::SceneRealTimeLight(engine_->keptAliveScene()).size(), 1u);

    LSetting::Common()->UseFrameGuard = false;
    EXPECT_TRUE(LFrameGuard::SceneRealTimeLight(scene).empty());
    EXPECT_EQ(log_.messages().size(), 0u);
}

}  // namespace
}  // namespace lframe::test
