// The front's aspect fitter: a 16:9 rect fitted into and enveloping parents of other shapes,
// following the parent when it changes size.
#include "front/AspectFit.h"

#include <gtest/gtest.h>

#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class AspectFitTest : public EngineFixture {
protected:
    /// A parent rect of `size` with a child fitted by `mode` at 16:9.
    engine::RectTransform& fitted(glm::vec2 size, int mode) {
        auto parent = engine::SceneObject::create("Screen");
        parent_ = parent->addComponent<engine::RectTransform>().get();
        parent_->setSizeDelta(size);
        auto child = engine::SceneObject::create("Picture");
        child->transform().setParent(&parent->transform(), false);
        auto& rect = *child->addComponent<engine::RectTransform>();
        auto& fit = *child->addComponent<front::AspectFit>();
        fit.aspectMode = mode;
        fit.aspectRatio = 16.0f / 9.0f;
        fit.fit();
        return rect;
    }
    engine::RectTransform* parent_ = nullptr;
};

TEST_F(AspectFitTest, FitsInsideOrEnvelopesTheParentCentredOnIt) {
    struct Case {
        glm::vec2 parent;
        int mode;
        glm::vec2 size;
    };
    const Case cases[] = {
        {{640, 900}, front::AspectFit::kFitInParent, {640, 360}},        // portrait: letterbox
        {{2000, 720}, front::AspectFit::kFitInParent, {1280, 720}},      // wide: pillarbox
        {{640, 900}, front::AspectFit::kEnvelopeParent, {1600, 900}},    // covers, sides cut
        {{2000, 720}, front::AspectFit::kEnvelopeParent, {2000, 1125}},  // covers, top cut
        {{1280, 720}, front::AspectFit::kEnvelopeParent, {1280, 720}},   // the same shape
    };
    for (const Case& c : cases) {
        engine::RectTransform& rect = fitted(c.parent, c.mode);
        const engine::Rect r = rect.rect();
        EXPECT_FLOAT_EQ(r.width, c.size.x) << c.parent.x << "x" << c.parent.y << " mode " << c.mode;
        EXPECT_NEAR(r.height, c.size.y, 0.01f) << c.parent.x << "x" << c.parent.y;
        // Centred: the rect's middle is the parent's.
        const auto corners = rect.worldCorners();
        const auto outer = parent_->worldCorners();
        const glm::vec3 middle = (corners[0] + corners[2]) / 2.0f;
        const glm::vec3 outerMiddle = (outer[0] + outer[2]) / 2.0f;
        EXPECT_NEAR(middle.x, outerMiddle.x, 0.01f);
        EXPECT_NEAR(middle.y, outerMiddle.y, 0.01f);
    }
}

TEST_F(AspectFitTest, FollowsTheParentsSizeAndLeavesOtherModesAlone) {
    engine::RectTransform& rect = fitted({640, 900}, front::AspectFit::kFitInParent);
    parent_->setSizeDelta({1600, 640});  // the screen turned
    EXPECT_NEAR(rect.rect().width, 640.0f * 16.0f / 9.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect.rect().height, 640.0f);

    engine::RectTransform& untouched = fitted({640, 900}, 0);
    untouched.setSizeDelta({10, 20});
    parent_->setSizeDelta({300, 300});
    EXPECT_EQ(untouched.sizeDelta(), glm::vec2(10, 20));
}

}  // namespace
}  // namespace lframe::test
