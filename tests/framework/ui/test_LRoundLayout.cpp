// The arc layout: preferred steps that fit, steps shared out, inactive children closing up, and
// a single child that cannot be spread.
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/LRoundLayout.h"

namespace lframe::test {
namespace {

using LRoundLayoutTest = EngineFixture;

// Lays out child objects on an arc and compares their local rotation and position with values
// worked out here from the expected angles. The fields and the children's activity are set first,
// then Init, Test or ResetLayout collects the children and places the active ones. Angles run from
// positive to negative in child order, symmetric about straight up.
TEST_F(LRoundLayoutTest, ChildrenStandOnTheArcAtTheirAnglesPointingAwayFromTheCentre) {
    struct Case {
        const char* name;
        float angle, prefer;
        int children;
        std::vector<int> inactive;
        std::vector<float> angles;  // of the active children, in order
    };
    // Three children at step 20 stand at 20, 0 and -20. At step 40 they would span just 80 of the
    // 90 degrees, yet the row expects 90 shared over two gaps, 45 each: fitting is not judged by
    // the span alone, and 3 * 40 = 120 is past 90. A single child has no gap to share the angle
    // over and stands at 0.
    const Case cases[] = {
        {"preferred steps fit", 90, 20, 3, {}, {20, 0, -20}},
        {"steps shared out", 90, 40, 3, {}, {45, 0, -45}},
        {"inactive children skipped", 90, 20, 5, {1, 3}, {20, 0, -20}},
        {"one child that does not fit", 30, 40, 1, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = engine::SceneObject::create("Root");
        auto center = engine::SceneObject::create("Center");
        center->transform().setLocalPosition({10, -5, 0});
        std::vector<engine::SceneObject*> kids;
        for (int i = 0; i < c.children; ++i)
            kids.push_back(engine::SceneObject::create("Card", root.get()).get());
        for (int i : c.inactive) kids[static_cast<std::size_t>(i)]->setActive(false);
        auto& layout = *root->addComponent<LRoundLayout>();
        layout.Angle = c.angle;
        layout.PreferAngle = c.prefer;
        layout.CenterDistance = 100;
        layout.LayoutRoot = root;
        layout.LayoutCenter = center;
        layout.Init();

        // RoundTransforms keeps the inactive children too, ActiveTransforms drops them: 5 and 3 in
        // the third row.
        ASSERT_EQ(layout.RoundTransforms.size(), static_cast<std::size_t>(c.children));
        ASSERT_EQ(layout.ActiveTransforms.size(), c.angles.size());
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            engine::Transform& t = layout.ActiveTransforms[i]->transform();
            const float a = glm::radians(c.angles[i]);
            // A positive turn about z is counter-clockwise, so the first child leans left. For 20
            // degrees around the centre (10, -5) at distance 100 the position is about (-24.2,
            // 89.0).
            const glm::quat expected = glm::angleAxis(a, glm::vec3(0, 0, 1));
            // The inverse of the expected rotation times the actual one is the turn left between
            // them, in radians.
            EXPECT_LT(glm::angle(glm::inverse(expected) * t.localRotation()), 1e-4f) << i;
            const glm::vec3 p{10 - 100 * std::sin(a), -5 + 100 * std::cos(a), 0};
            EXPECT_TRUE(glm::all(glm::epsilonEqual(t.localPosition(), p, 1e-3f))) << i;
        }
        engine::destroyImmediate(*root);
        engine::destroyImmediate(*center);
    }
}

TEST_F(LRoundLayoutTest, ResetLayoutFollowsActivityAndAnEmptyOrAbsentRootLeavesThingsAlone) {
    auto root = engine::SceneObject::create("Root");
    auto a = engine::SceneObject::create("A", root.get());
    auto b = engine::SceneObject::create("B", root.get());
    auto& layout = *root->addComponent<LRoundLayout>();
    layout.Angle = 90;
    layout.PreferAngle = 20;
    layout.CenterDistance = 50;
    layout.Init();  // no root yet
    EXPECT_TRUE(layout.RoundTransforms.empty());

    layout.LayoutRoot = root;
    layout.Test();
    // Two children at step 20 stand half a step either side of the middle, at 10 and -10; the
    // Euler angle is given as 350.
    EXPECT_NEAR(b->transform().localEulerAngles().z, 350.0f, 1e-3f);  // -10 degrees
    b->setActive(false);
    // The layout is asked for again after the switch, and A moves from 10 degrees to the middle.
    // No LayoutCenter is set in this test, so the arc is around the local origin and A ends at (0,
    // 50, 0).
    layout.ResetLayout();
    ASSERT_EQ(layout.ActiveTransforms.size(), 1u);
    EXPECT_NEAR(glm::angle(a->transform().localRotation()), 0.0f, 1e-4f);  // alone: straight up
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform().localPosition(), {0, 50, 0}, 1e-4f)));
}

}  // namespace
}  // namespace lframe::test
