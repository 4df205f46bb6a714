// Canvases, scalers and groups: the scale factors, where screen-space canvases are placed and
// how large they are, sorting orders, and what canvas groups pass down.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace lframe::test {
namespace {

// Checks how canvases get their scale, place, size and sorting order, and how groups combine along
// the parent chain. A scaler turns the screen size into a factor; the canvas update applies it and
// sizes the canvas rect to the screen's pixels divided by that factor. Layout checks therefore
// need `step()` or `forceUpdateCanvases()` after a change, while sorting orders and group queries
// reflect a change immediately.
class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ScalerFactorsForTheMatchModes) {
    struct Case {
        engine::ScreenMatchMode mode;
        float match;
        glm::vec2 screen;
        float factor;
    };
    // Each factor comes from two ratios, screen width / 1920 and screen height / 1080. Expand
    // takes the smaller and Shrink the larger: 3840 x 1080 gives 2 and 1, hence 1 for Expand and 2
    // for Shrink. MatchWidthOrHeight uses width alone at 0 and height alone at 1. At 0.5 the
    // ratios 0.5 and 2 give 1, where a plain average would give 1.25.
    const Case cases[] = {
        // Reference 1920 x 1080 throughout.
        {engine::ScreenMatchMode::Expand, 0, {1280, 720}, 2.0f / 3.0f},
        {engine::ScreenMatchMode::Expand, 0, {1080, 1920}, 0.5625f},  // portrait: width decides
        {engine::ScreenMatchMode::Expand, 0, {3840, 1080}, 1.0f},     // wide: height decides
        {engine::ScreenMatchMode::Shrink, 0, {3840, 1080}, 2.0f},
        {engine::ScreenMatchMode::MatchWidthOrHeight, 0, {960, 1080}, 0.5f},
        {engine::ScreenMatchMode::MatchWidthOrHeight, 1, {960, 1080}, 1.0f},
        // Halfway blends the ratios geometrically: sqrt(0.5 * 2).
        {engine::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {960, 2160}, 1.0f},
    };
    auto object = engine::SceneObject::create("Canvas");
    auto& scaler = *object->addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        // The size is passed in, so the result does not depend on the fixture's 800 x 600 screen.
        EXPECT_NEAR(scaler.scaleFactorFor(c.screen), c.factor, 1e-5f)
            << static_cast<int>(c.mode) << " " << c.screen.x << "x" << c.screen.y;
    }
    scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1.5f;
    // In this mode the screen size plays no part, and the set factor comes back as it is.
    EXPECT_FLOAT_EQ(scaler.scaleFactorFor({10, 10}), 1.5f);
}

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreenInPixelsDividedByItsScale) {
    auto& canvas = makeCanvas("HUD");
    auto& scaler = *canvas.sceneObject().addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1600, 1200};
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    step();  // the canvas update of the frame scales and places it
    // 800 / 1600 and 600 / 1200 agree on 0.5, so the canvas gets exactly its reference size.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.rectTransform().rect().size(), glm::vec2(1600, 1200));
    // One world unit is one pixel for an overlay. The canvas sits at the screen's centre, and its
    // 1600 x 1200 units scaled by 0.5 span (0, 0) to (800, 600).
    EXPECT_EQ(canvas.transform().position(), glm::vec3(400, 300, 0));
    const auto corners = canvas.rectTransform().worldCorners();
    EXPECT_EQ(corners[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(corners[2], glm::vec3(800, 600, 0));

    // The ratios now differ, 0.625 and 0.5. Expand keeps the smaller, so the height stays at 1200
    // units and the width grows to 1000 / 0.5 = 2000, beyond the reference.
    engine::Screen::setSize(1000, 600);
    step();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.rectTransform().rect().size(), glm::vec2(2000, 1200));
}

TEST_F(CanvasTest, ACameraCanvasLiesPlaneDistanceAheadAndFillsTheView) {
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        auto& camera = makeCamera("Camera", 100, {10, 20, -5}, orthographic);
        // Turned and off the origin, so a canvas placed along the world's z axis instead of the
        // camera's view would fail.
        camera.transform().setEulerAngles({0, 30, 0});
        camera.fieldOfView = 60;
        // Keeps the canvas plane, 150 ahead, in front of the far plane.
        camera.farClipPlane = 400;
        auto& canvas = makeCanvas("Group", engine::RenderMode::ScreenSpaceCamera, &camera, 250);
        canvas.planeDistance = 150;
        engine::Canvas::forceUpdateCanvases();

        const glm::vec3 ahead = camera.transform().position() + camera.forward() * 150.0f;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(canvas.transform().position(), ahead, 1e-3f)));
        const auto corners = canvas.rectTransform().worldCorners();
        // Projecting the corners back to the screen tests size and rotation together, for both
        // projections: they must land on (0, 0) and (800, 600). The z of a screen point is its
        // distance ahead of the camera, hence 150 below.
        const glm::vec3 lowerLeft = camera.worldToScreenPoint(corners[0]);
        const glm::vec3 upperRight = camera.worldToScreenPoint(corners[2]);
        EXPECT_NEAR(lowerLeft.x, 0, 1e-2);
        EXPECT_NEAR(lowerLeft.y, 0, 1e-2);
        EXPECT_NEAR(upperRight.x, 800, 1e-2);
        EXPECT_NEAR(upperRight.y, 600, 1e-2);
        EXPECT_NEAR(upperRight.z, 150, 1e-3);
        EXPECT_EQ(canvas.effectiveSortingOrder(), 250);
        // The canvas goes before the camera it points to, and both go at once, so the next pass
        // starts without them.
        engine::destroyImmediate(canvas.sceneObject());
        engine::destroyImmediate(camera.sceneObject());
    }
}

TEST_F(CanvasTest, ACameraCanvasWithoutACameraIsAnOverlay) {
    auto& canvas = makeCanvas("Lost", engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.effectiveRenderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas.eventCamera(), nullptr);
    engine::Canvas::forceUpdateCanvases();
    // The centre of the 800 x 600 screen, just as for a canvas created as an overlay.
    EXPECT_EQ(canvas.transform().position(), glm::vec3(400, 300, 0));
}

TEST_F(CanvasTest, NestedCanvasesSortWithTheirRootUnlessTheyOverride) {
    auto& root = makeCanvas("Root", engine::RenderMode::ScreenSpaceOverlay, nullptr, 350);
    auto& inner =
        *makeRect("Inner", root.sceneObject()).sceneObject().addComponent<engine::Canvas>();
    // The nested canvas stores its own order, but the root's 350 counts until `overrideSorting` is
    // set.
    inner.setSortingOrder(5);
    EXPECT_FALSE(inner.isRootCanvas());
    EXPECT_EQ(&inner.rootCanvas(), &root);
    EXPECT_EQ(inner.effectiveSortingOrder(), 350);
    inner.overrideSorting = true;
    EXPECT_EQ(inner.effectiveSortingOrder(), 5);
    // A nested canvas is never driven: only its root is.
    inner.rectTransform().setSizeDelta({10, 10});
    // Were the nested canvas driven like a root, this update would replace its 10 x 10 size with
    // one derived from the screen.
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(inner.rectTransform().sizeDelta(), glm::vec2(10, 10));
}

TEST_F(CanvasTest, CanvasGroupsCombineDownTheTree) {
    auto outer = engine::SceneObject::create("Outer");
    auto middle = engine::SceneObject::create("Middle", outer.get());
    // The leaf has no group of its own, so the queries below depend entirely on its ancestors.
    auto leaf = engine::SceneObject::create("Leaf", middle.get());
    auto& outerGroup = *outer->addComponent<engine::CanvasGroup>();
    auto& middleGroup = *middle->addComponent<engine::CanvasGroup>();

    outerGroup.setAlpha(0.5f);
    middleGroup.setAlpha(0.5f);
    // Alphas multiply along the chain: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(*leaf), 0.25f);

    // One refusing group is enough; the middle group still has its default, which allows raycasts.
    outerGroup.blocksRaycasts = false;
    EXPECT_FALSE(engine::CanvasGroup::allowsRaycasts(*leaf));
    outerGroup.interactable = false;
    EXPECT_FALSE(engine::CanvasGroup::allowsInteraction(*leaf));

    middleGroup.ignoreParentGroups = true;  // the outer group stops counting below here
    EXPECT_TRUE(engine::CanvasGroup::allowsRaycasts(*leaf));
    EXPECT_TRUE(engine::CanvasGroup::allowsInteraction(*leaf));
    // Only the groups above are dropped. The middle group's own 0.5 still applies.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::effectiveAlpha(*leaf), 0.5f);

    middleGroup.ignoreParentGroups = false;
    // Its `blocksRaycasts` is still false, so the leaf allows raycasts again only because the
    // group is disabled.
    outerGroup.setEnabled(false);  // a disabled group counts as absent
    EXPECT_TRUE(engine::CanvasGroup::allowsRaycasts(*leaf));
    // Alpha is clamped on setting, so 7 is stored as 1, even while the group is disabled.
    outerGroup.setAlpha(7);
    EXPECT_FLOAT_EQ(outerGroup.alpha(), 1);
}

}  // namespace
}  // namespace lframe::test
