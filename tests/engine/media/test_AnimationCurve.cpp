#include "engine/media/AnimationCurve.h"

#include <gtest/gtest.h>

namespace lframe::test {
namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    const AnimationCurve ease = AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Slope-1 tangents on both keys make the segment the straight line.
    const AnimationCurve straight{Keyframe{0.0f, 0.0f, 0.0f, 1.0f},
                                  Keyframe{1.0f, 1.0f, 1.0f, 0.0f}};
    // A segment is scaled to its own span: tangents are slopes per time unit, not per segment.
    const AnimationCurve wide{Keyframe{2.0f, 10.0f, 0.0f, 2.0f}, Keyframe{6.0f, 18.0f, 2.0f, 0.0f}};
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {&ease, -1.0f, 0.0f}, {&ease, 0.0f, 0.0f},       {&ease, 0.25f, 0.15625f},
        {&ease, 0.5f, 0.5f},  {&ease, 0.75f, 0.84375f},  {&ease, 1.0f, 1.0f},
        {&ease, 7.0f, 1.0f},  {&straight, 0.25f, 0.25f}, {&straight, 0.9f, 0.9f},
        {&wide, 1.0f, 10.0f}, {&wide, 3.0f, 12.0f},      {&wide, 5.0f, 16.0f},
        {&wide, 9.0f, 18.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->evaluate(c.time), c.value, 1e-5f) << c.time;
}

TEST(AnimationCurveTest, EvaluatesSegmentsStepsAndHoldsOutside) {
    const auto line = AnimationCurve::through({{0, 0}, {1, 2}, {2, 0}});
    const auto smooth =
        AnimationCurve::through({{0, 0}, {1, 1}}, AnimationCurve::Interpolation::Smooth);
    const auto steps =
        AnimationCurve::through({{0, 1}, {0.5f, 3}}, AnimationCurve::Interpolation::Constant);
    struct Case {
        const AnimationCurve& curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {line, -1.0f, 0.0f},       {line, 0.5f, 1.0f},  {line, 1.0f, 2.0f},
        {line, 1.25f, 1.5f},       {line, 9.0f, 0.0f},  {smooth, 0.5f, 0.5f},
        {smooth, 0.25f, 0.15625f},  // flat ends: an ease in and out
        {steps, 0.49f, 1.0f},      {steps, 0.5f, 3.0f}, {AnimationCurve(), 3.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.time), c.value, 1e-5) << c.time;
}

TEST(AnimationCurveTest, ExplicitTangentsShapeTheSegment) {
    // Rising with slope 2 at both ends of [0, 1] from 0 to 1: overshoots a straight line early.
    AnimationCurve c({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 0.0f}});
    EXPECT_NEAR(c.evaluate(0.25f), 0.34375f, 1e-5);
    EXPECT_NEAR(c.evaluate(0.75f), 0.65625f, 1e-5);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurvesAreConstant) {
    EXPECT_EQ(AnimationCurve{}.evaluate(0.3f), 0.0f);
    const AnimationCurve one{Keyframe{1.0f, 4.0f, 9.0f, 9.0f}};
    EXPECT_EQ(one.evaluate(0.0f), 4.0f);
    EXPECT_EQ(one.evaluate(2.0f), 4.0f);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrderHoweverTheyCome) {
    AnimationCurve curve{Keyframe{1.0f, 1.0f}, Keyframe{0.0f, 5.0f}};
    curve.addKey({0.5f, 2.0f});
    curve.addKey({1.0f, 3.0f});  // same time as a key already there: goes after it
    std::vector<float> values;
    for (const Keyframe& k : curve.keys()) values.push_back(k.value);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 2.0f, 1.0f, 3.0f}));
    EXPECT_EQ(curve.evaluate(0.0f), 5.0f);
    EXPECT_EQ(curve.evaluate(0.5f), 2.0f);
    EXPECT_EQ(curve.evaluate(2.0f), 3.0f);
}

}  // namespace
}  // namespace lframe::test
