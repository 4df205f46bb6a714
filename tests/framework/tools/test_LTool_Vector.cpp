// LTool_Vector: plane distances, rotation order of GetRoundPoint, the degenerate extended point.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "tools/LTool_Vector.h"

namespace lframe::test {
namespace {

using lframe::LTool_Vector;

// Checks vector results against values worked out by hand, component by component within 1e-5,
// because rotations and square roots in float seldom land on exact numbers. The rotation and
// extension cases go through this helper, while the plane checks test borders directly.
void expectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(LToolVectorTest, PlaneDistancesIgnoreOneAxisAndNeedAPositiveDistance) {
    const glm::vec3 a{0, 0, 0};
    // A distance of zero or less is never met, not even by a point and itself.
    EXPECT_FALSE(LTool_Vector::IsInDistance_IgnoreY(a, a, 0.0f));
    EXPECT_FALSE(LTool_Vector::IsInDistance_IgnoreY(a, a, -1.0f));
    EXPECT_TRUE(LTool_Vector::IsInDistance_IgnoreY(a, {0, 100, 0}, 0.001f));
    EXPECT_TRUE(LTool_Vector::IsInDistance_IgnoreY(a, {3, 0, 4}, 5.0f));  // the border counts
    EXPECT_FALSE(LTool_Vector::IsInDistance_IgnoreY(a, {3, 0, 4}, 4.99f));
    EXPECT_TRUE(LTool_Vector::IsInDistance_IgnoreZ(a, {0, 0, 100}, 0.001f));
    EXPECT_TRUE(LTool_Vector::IsInDistance_IgnoreZ(a, {3, 4, 0}, 5.0f));
    // Only x and y count: the gap is 3, under 3.5, though the full distance is 5.
    EXPECT_TRUE(LTool_Vector::IsInDistance_IgnoreZ(a, {3, 0, 4}, 3.5f));
    EXPECT_FALSE(LTool_Vector::IsInDistance_IgnoreZ(a, {3, 4, 0}, 4.99f));
    EXPECT_FALSE(LTool_Vector::IsInDistance_IgnoreZ(a, a, 0.0f));

    // The gaps are 3 in x and 4 in z, giving 5; the 16 in y is dropped.
    EXPECT_FLOAT_EQ(LTool_Vector::Distance_IgnoreY({1, 7, 1}, {4, -9, 5}), 5.0f);
    // The gaps 2, 3 and 6 give the root of 49.
    EXPECT_FLOAT_EQ(LTool_Vector::Distance({1, 2, 3}, {3, 5, 9}), 7.0f);
}

TEST(LToolVectorTest, RoundPointRotatesZThenXThenY) {
    // (1,0,0) times 2 turns about y to (0,0,-2); added to the centre (1,2,3) that is (1,2,1).
    expectNear(LTool_Vector::GetRoundPoint({1, 2, 3}, {0, 90, 0}, {1, 0, 0}, 2.0f), {1, 2, 1});
    // x before y: (0,1,0) about x to (0,0,1), then about y to (1,0,0).
    expectNear(LTool_Vector::GetRoundPoint({0, 0, 0}, {90, 90, 0}, {0, 1, 0}, 1.0f), {1, 0, 0});
    // z before x: (1,0,0) about z to (0,1,0), then about x to (0,0,1).
    expectNear(LTool_Vector::GetRoundPoint({0, 0, 0}, {90, 0, 90}, {1, 0, 0}, 3.0f), {0, 0, 3});
}

TEST(LToolVectorTest, ExtendedPointContinuesTheLineOrStaysOnTheTarget) {
    expectNear(LTool_Vector::GetExtendedPoint({0, 0, 0}, {0, 0, 2}, 3.0f), {0, 0, 5});
    // The step is (3,4,0) with length 5, so 5 further adds the same step once more.
    expectNear(LTool_Vector::GetExtendedPoint({1, 1, 1}, {4, 5, 1}, 5.0f), {7, 9, 1});
    expectNear(LTool_Vector::GetExtendedPoint({2, 2, 2}, {2, 2, 2}, 10.0f), {2, 2, 2});
    // A gap of about 1e-6 gives no usable direction. If it were extended, z would end near 12.
    expectNear(LTool_Vector::GetExtendedPoint({2, 2, 2}, {2, 2, 2.000001f}, 10.0f),
               {2, 2, 2.000001f});
}

}  // namespace
}  // namespace lframe::test
