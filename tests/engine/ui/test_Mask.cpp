// Rect masks and sprite masks: the clip each canvas update gives the graphics below them, and
// the pointer hits they refuse.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"

namespace lframe::test {
namespace {

using engine::MaskClip;
using engine::Rect;

class MaskTest : public UiFixture {
protected:
    static MaskClip clipped(Rect rect, bool culled = false) {
        MaskClip clip;
        clip.rect = rect;
        clip.clipped = true;
        clip.culled = culled;
        return clip;
    }
};

// The overlay canvas is the 800 x 600 screen; its space has the screen's centre at the origin.
TEST_F(MaskTest, NestedRectMasksIntersectAndWhatLiesWhollyOutsideIsCulled) {
    auto& canvas = makeCanvas("Canvas");
    auto& outer = makeImage("Outer", canvas.sceneObject(), {200, 200});
    auto& outerMask = *outer.sceneObject().addComponent<engine::RectMask>();
    auto& inner = makeRect("Inner", outer.sceneObject(), {100, 300}, {50, 0});
    auto& innerMask = *inner.sceneObject().addComponent<engine::RectMask>();
    auto& beside = makeImage("Beside", outer.sceneObject(), {100, 100}, {150, 0});
    auto& inside = makeImage("Inside", inner.sceneObject(), {50, 50});
    auto& above = makeImage("Above", inner.sceneObject(), {20, 20}, {-50, 130});
    auto& free = makeImage("Free", canvas.sceneObject(), {10, 10}, {300, 0});
    engine::Canvas::forceUpdateCanvases();

    const Rect outerRect{-100, -100, 200, 200};
    const Rect both{0, -100, 100, 200};
    EXPECT_EQ(outer.maskClip(), clipped(outerRect));
    EXPECT_EQ(beside.maskClip(), clipped(outerRect, true));  // only touches the edge
    EXPECT_EQ(inside.maskClip(), clipped(both));
    EXPECT_EQ(above.maskClip(), clipped(both, true));  // inside the inner mask, above the outer
    EXPECT_EQ(free.maskClip(), MaskClip{});

    // Switched off, a mask clips nothing from the next canvas update on.
    innerMask.setEnabled(false);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(inside.maskClip(), clipped(outerRect));
    outerMask.setEnabled(false);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(inside.maskClip(), MaskClip{});
    EXPECT_EQ(above.maskClip(), MaskClip{});

    // A moved mask clips where it is now.
    outerMask.setEnabled(true);
    outer.rectTransform().setAnchoredPosition({-100, 0});
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(outer.maskClip(), clipped({-200, -100, 200, 200}));
}

TEST_F(MaskTest, SpriteMasksCountTheStencilDepthAndMarkTheirOwnGraphic) {
    auto& canvas = makeCanvas("Canvas");
    auto& frame = makeImage("Frame", canvas.sceneObject(), {200, 200});
    frame.sceneObject().addComponent<engine::Mask>();
    auto& window = makeImage("Window", frame.sceneObject(), {100, 100}, {50, 50});
    window.sceneObject().addComponent<engine::Mask>()->showMaskGraphic = false;
    auto& picture = makeImage("Picture", window.sceneObject(), {100, 100});
    // A mask without a graphic of its own cuts nothing.
    auto& empty = makeRect("Empty", canvas.sceneObject(), {10, 10}, {300, 0});
    empty.sceneObject().addComponent<engine::Mask>();
    auto& loose = makeImage("Loose", empty.sceneObject(), {50, 50});
    engine::Canvas::forceUpdateCanvases();

    MaskClip frameClip = clipped({-100, -100, 200, 200});
    frameClip.isMask = true;
    EXPECT_EQ(frame.maskClip(), frameClip);
    MaskClip windowClip = clipped({0, 0, 100, 100});
    windowClip.stencilDepth = 1;
    windowClip.isMask = true;
    windowClip.showsGraphic = false;
    EXPECT_EQ(window.maskClip(), windowClip);
    MaskClip pictureClip = clipped({0, 0, 100, 100});
    pictureClip.stencilDepth = 2;
    EXPECT_EQ(picture.maskClip(), pictureClip);
    EXPECT_EQ(loose.maskClip(), MaskClip{});
}

TEST_F(MaskTest, ANestedCanvasThatSortsOnItsOwnIsNotClippedFromOutside) {
    auto& canvas = makeCanvas("Canvas");
    auto& view = makeRect("View", canvas.sceneObject(), {100, 100});
    view.sceneObject().addComponent<engine::RectMask>();
    auto& popup = makeRect("Popup", view.sceneObject(), {100, 300}, {0, -150});
    auto& popupCanvas = *popup.sceneObject().addComponent<engine::Canvas>();
    popupCanvas.overrideSorting = true;
    popupCanvas.setSortingOrder(10);
    popup.sceneObject().addComponent<engine::GraphicRaycaster>();
    auto& item = makeImage("Item", popup.sceneObject(), {100, 50}, {0, -100});
    auto& clippedItem = makeImage("Hidden", view.sceneObject(), {100, 50}, {0, -100});
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(item.maskClip(), MaskClip{});
    EXPECT_TRUE(clippedItem.maskClip().culled);
    // Its item 250 units below the view's centre takes the pointer there; the one clipped
    // by the view does not.
    EXPECT_EQ(hitsAt({400, 300 - 250}), (Names{"Item"}));
}

TEST_F(MaskTest, APointerOutsideAMaskMissesWhatTheMaskHides) {
    auto& canvas = makeCanvas("Canvas");
    auto& back = makeImage("Back", canvas.sceneObject(), {800, 600});
    auto& view = makeRect("View", canvas.sceneObject(), {200, 200});
    auto& mask = *view.sceneObject().addComponent<engine::RectMask>();
    // Half in the view (x 400..500 on the screen), half out (500..600).
    makeImage("Half", view.sceneObject(), {200, 50}, {100, 0});
    auto& inner = makeRect("Inner", view.sceneObject(), {100, 100}, {-100, 0});
    inner.sceneObject().addComponent<engine::Mask>();
    inner.sceneObject().addComponent<engine::Image>();
    makeImage("Deep", inner.sceneObject(), {100, 100}, {0, 50});
    static_cast<void>(back);

    EXPECT_EQ(hitsAt({450, 300}), (Names{"Half", "Back"}));
    EXPECT_EQ(hitsAt({550, 300}), (Names{"Back"}));
    // In both masks; inside the outer one only (the inner sprite mask's rect is x 250..350,
    // y 250..350 on the screen); outside both.
    EXPECT_EQ(hitsAt({320, 330}), (Names{"Deep", "Inner", "Back"}));
    EXPECT_EQ(hitsAt({320, 370}), (Names{"Back"}));
    EXPECT_EQ(hitsAt({320, 410}), (Names{"Back"}));

    mask.setEnabled(false);
    EXPECT_EQ(hitsAt({550, 300}), (Names{"Half", "Back"}));
}

TEST_F(MaskTest, ACameraCanvasClipsInItsOwnUnitsAndHitsThroughItsCamera) {
    auto& camera = makeCamera("UI", 0, {0, 0, -10});
    camera.orthographicSize = 3;  // 6 world units on 600 pixels: the canvas is scaled
    auto& canvas = makeCanvas("Canvas", engine::RenderMode::ScreenSpaceCamera, &camera);
    auto& view = makeRect("View", canvas.sceneObject(), {200, 200});
    view.sceneObject().addComponent<engine::RectMask>();
    auto& half = makeImage("Half", view.sceneObject(), {200, 50}, {100, 0});
    EXPECT_EQ(hitsAt({450, 300}), (Names{"Half"}));
    EXPECT_EQ(hitsAt({550, 300}), Names{});
    EXPECT_EQ(half.maskClip(), clipped({-100, -100, 200, 200}));
}

}  // namespace
}  // namespace lframe::test
