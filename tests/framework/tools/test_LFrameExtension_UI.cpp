// The UI control helpers: handlers, values, texts and fills, colours, rect helpers, points on
// canvases and renderer sorting; absent targets do nothing or log the fixed messages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"
#include "tools/LFrameExtension_Render.h"
#include "tools/LFrameExtension_UI.h"

namespace lframe::test {
namespace {

using namespace lframe::LFrameExtension;

// Puts the helpers to work on real controls and reads the outcome from the controls, their
// handlers or the log. The screen is set to 800 by 600 before each test, and the canvas point
// checks depend on that size. Missing targets are given as empty Refs or as Refs whose object was
// destroyed. Some helpers then log an error and others stay silent, and in both cases a getter
// returns a zero or empty value.
class UiHelpersTest : public EngineFixture {
protected:
    UiHelpersTest() { engine::Screen::setSize(800, 600); }
    // Makes an object carrying one component and returns the component; with no parent given, null
    // is passed on to create.
    template <class T>
    T& add(const char* name, engine::SceneObject* parent = nullptr) {
        return engine::SceneObject::create(name, parent)->addComponent<T>();
    }
};

// Adds nothing to Renderer: the sorting test needs only something that can be found as a renderer
// and holds a sortingOrder.
class Sparks final : public engine::Renderer {};

TEST_F(UiHelpersTest, OnClickReplacesRunTimeHandlersAndValueChangeAddsThem) {
    auto& button = add<engine::Button>("Button");
    std::vector<std::string> calls;
    button.onClick.addPersistentCall({});  // stands for a call stored in the template
    DoSetOnClick(button, [&] { calls.push_back("first"); });
    DoSetOnClick(button, [&] { calls.push_back("second"); });
    // Only the second handler runs, since each DoSetOnClick call drops the run-time handlers set
    // before it. The persistent call is kept, as the count of 1 shows.
    button.press();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(button.onClick.persistentCalls().size(), 1u);

    auto& toggle = add<engine::Toggle>("Toggle");
    DoSetOnValueChange(toggle, [&](bool) { calls.push_back("a"); });
    DoSetOnValueChange(toggle, [&](bool) { calls.push_back("b"); });
    // Setting the value through the helper runs the handlers too, in the order they were added.
    DoSetValue(toggle, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "a", "b"}));
    EXPECT_FALSE(DoGetValue(toggle));
}

TEST_F(UiHelpersTest, AbsentTargetsDoNothingAndSomeSaySo) {
    auto gone = engine::SceneObject::create("Gone");
    // The Ref has to be taken while the toggle is alive, so that it stands for a target lost
    // later.
    engine::Ref<engine::Toggle> toggle(&gone->addComponent<engine::Toggle>());
    engine::destroyImmediate(*gone);
    DoSetOnValueChange(toggle, [](bool) {});
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "DoSetOnValueChange  ERROR"));
    EXPECT_FALSE(DoGetValue(toggle));
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "DoGetValue  ERROR"));
    DoSetValue(toggle, true);
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "DoSetValue  ERROR"));
    // The slider getter logs the same text as the toggle getter, which is why the count below is 2
    // and not 1.
    EXPECT_FLOAT_EQ(DoGetSliderValue(engine::Ref<engine::Slider>()), 0.0f);
    EXPECT_EQ(log_.count(engine::LogType::Error, "DoGetValue  ERROR"), 2);

    // Marks where the silent group begins. The helpers below must leave the message count
    // unchanged while their getters return zeros, an empty text or an empty tween.
    const auto errors = log_.messages().size();
    DoSetOnClick(engine::Ref<engine::Button>(), [] {});
    DoSetFillAmount(engine::Ref<engine::Image>(), 1, 2);
    DoSetText(engine::Ref<engine::Text>(), "x");
    EXPECT_EQ(DoGetText(engine::Ref<engine::InputField>()), "");
    EXPECT_FLOAT_EQ(DoGetValue(engine::Ref<engine::Scrollbar>()), 0.0f);
    EXPECT_EQ(DoGetRectSize(engine::Ref<engine::RectTransform>()), glm::vec2(0));
    EXPECT_EQ(GetWorldPos(engine::Ref<engine::RectTransform>(), {1, 1}), glm::vec3(0));
    EXPECT_FALSE(DoSetTextTween(engine::Ref<engine::Text>(), std::string("x"), 1));
    DoSetParticleSortLayer(engine::Ref<engine::SceneObject>(), 3);
    EXPECT_EQ(log_.messages().size(), errors);
}

TEST_F(UiHelpersTest, ValuesFillsAndTexts) {
    auto& image = add<engine::Image>("Bar");
    // The fill is the amount divided by the maximum, 3 / 4 = 0.75. A maximum of 0 cannot be
    // divided by, so the next call covers that case.
    DoSetFillAmount(image, 3, 4);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    DoSetFillAmount(image, 0.4f, 0);  // max 0: the amount itself
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);

    auto& slider = add<engine::Slider>("Slider");
    DoSetValue(slider, 5, 10);
    EXPECT_FLOAT_EQ(DoGetSliderValue(slider), 0.5f);
    DoSetValue(slider, 0.2f, 0);
    EXPECT_FLOAT_EQ(DoGetSliderValue(slider), 0.2f);

    auto& bar = add<engine::Scrollbar>("Bar");
    // A scrollbar value past the end is held at 1.
    DoSetValue(bar, 1.5f);
    EXPECT_FLOAT_EQ(DoGetValue(bar), 1.0f);

    auto& field = add<engine::InputField>("Field");
    DoSetText(field, "typed");
    EXPECT_EQ(DoGetText(field), "typed");
    Clear(field);
    EXPECT_EQ(DoGetText(field), "");

    auto& label = add<engine::Text>("Label");
    // Numbers are written in their shortest form: 1.5 keeps its fraction, while 3.0 becomes 3 with
    // no decimal point.
    DoSetText(label, 1.5f);
    EXPECT_EQ(label.text(), "1.5");
    DoSetText(label, 3.0f);
    EXPECT_EQ(label.text(), "3");
    // An empty string is a real value that clears the label, not a request to leave it alone.
    DoSetText(label, "");
    EXPECT_EQ(label.text(), "");
}

TEST_F(UiHelpersTest, TextTweensTypeAndStopAtTheEnd) {
    auto& label = add<engine::Text>("Label");
    // No text at all means no tween is made, so callers must be ready for an empty one.
    engine::Tween none = DoSetTextTween(label, std::nullopt, 1);
    EXPECT_FALSE(none);
    engine::Tween typing = DoSetTextTween(label, std::string("abcd"), 1.0f);
    // Two steps of 0.25 make 0.5 of the 1.0 second, so two of the four letters are showing.
    step(0.25, 2);
    EXPECT_EQ(label.text(), "ab");
    EXPECT_TRUE(IsTextTweenPlaying(typing));
    // Stopping jumps to the full text instead of leaving it half typed.
    StopTextPlay(typing);
    EXPECT_EQ(label.text(), "abcd");
    EXPECT_FALSE(IsTextTweenPlaying(typing));
    StopTextPlay(typing);  // not playing: nothing
}

TEST_F(UiHelpersTest, ColoursAndRects) {
    auto& image = add<engine::Image>("Image");
    image.setColor({0.2f, 0.4f, 0.6f, 1});
    // Only alpha changes, and the target itself is returned so that calls can be chained.
    EXPECT_EQ(SetColorA_Ex(image, 0.5f), &image);
    EXPECT_EQ(image.color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    DoSetHtmlColor(image, "#FF0000");
    EXPECT_EQ(image.color(), engine::Color::red);
    // A string that cannot be read as a colour leaves the current one in place.
    DoSetHtmlColor(image, "not a colour");
    EXPECT_EQ(image.color(), engine::Color::red);

    auto& rect = image.rectTransform();
    rect.setSizeDelta({30, 40});
    EXPECT_EQ(DoGetRectSize(engine::Ref<engine::Graphic>(&image)), glm::vec2(30, 40));
    // The rect starts out stretched, with anchors at x 0 and 1, so the flip must bring both to the
    // requested side and keep their y.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 0});
    rect.setAnchoredPosition({25, 7});
    // Moving to the other side also negates the offset, 25 to -25, so the rect sits as far inside
    // the right edge as it did inside the left. Flipping to 0 negates it again, and the size is
    // the same after both calls.
    DoFlipAnchorX(rect, 1);
    EXPECT_EQ(rect.anchorMin(), glm::vec2(1, 0));
    EXPECT_EQ(rect.anchorMax(), glm::vec2(1, 0));
    EXPECT_EQ(DoGetRectAnchoredPosition(rect), glm::vec2(-25, 7));
    DoFlipAnchorX(rect, 0);
    EXPECT_EQ(DoGetRectAnchoredPosition(rect), glm::vec2(25, 7));
    EXPECT_EQ(DoGetRectSize(rect), glm::vec2(30, 40));
}

TEST_F(UiHelpersTest, ScreenPointsOnCanvasPlanes) {
    auto cameraObject = engine::SceneObject::create("UI_Camera");
    auto& camera = cameraObject->addComponent<engine::Camera>();
    camera.orthographic = true;
    // Half the view height is 3 units, so the view is 6 high and 6 * 800 / 600 = 8 wide. Pixel 600
    // lies 200 right of the centre at 400, and 200 / 800 * 8 = 2, the world x expected below.
    camera.orthographicSize = 3;
    auto& canvas = add<engine::Canvas>("Group");
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 50;
    auto& item = add<engine::RectTransform>("Item", &canvas.sceneObject());
    // The canvas takes its place from the camera and plane distance, so it is updated only after
    // both are set and before any point is converted.
    engine::Canvas::forceUpdateCanvases();

    const glm::vec3 world = GetWorldPos(item, {600, 300});  // a quarter of the width right
    EXPECT_NEAR(world.x, 2.0f, 1e-4);
    EXPECT_NEAR(world.z, 50.0f, 1e-3);
    SetPosition_ScreenPos(item, {600, 300});
    // On the canvas the same point is measured in its own units, here one per pixel, which gives
    // 200 and not 2.
    EXPECT_NEAR(item.anchoredPosition().x, 200.0f, 1e-2);

    // Overlay: canvas units are pixels from the screen's centre.
    auto& overlay = add<engine::Canvas>("Overlay");
    auto& marker = add<engine::RectTransform>("Marker", &overlay.sceneObject());
    engine::Canvas::forceUpdateCanvases();
    // A non-zero z is set first to show that the helper puts the marker back on the canvas plane,
    // at z 0.
    marker.transform().setLocalPosition({0, 0, 9});
    SetPosition_LocalPos(marker, {500, 400});
    EXPECT_EQ(marker.transform().localPosition(), glm::vec3(400, 300, 0));
}

TEST_F(UiHelpersTest, ParticleSortLayerReachesEveryRendererBelowInactiveOnesToo) {
    auto effect = engine::SceneObject::create("Effect");
    auto& own = effect->addComponent<Sparks>();
    auto child = engine::SceneObject::create("Child", effect.get());
    auto& hidden = child->addComponent<Sparks>();
    // The child is inactive when the order is set. Skipping it would leave it with its old order
    // once it is switched on.
    child->setActive(false);
    DoSetParticleSortLayer(effect, 351);
    EXPECT_EQ(own.sortingOrder, 351);
    EXPECT_EQ(hidden.sortingOrder, 351);
}

TEST_F(UiHelpersTest, ButtonParts) {
    auto& button = add<engine::Button>("Button");
    auto& image = button.sceneObject().addComponent<engine::Image>();
    DoSetButtonImageActive(button, false);
    EXPECT_FALSE(image.enabled());
    // The image is found even though it was just disabled and was never set as targetGraphic in
    // this test.
    EXPECT_EQ(DoGetGraphic(button), &image);
    auto& other = add<engine::Image>("Other");
    // A target graphic set by hand wins over the image on the button's own object.
    button.targetGraphic = &other;
    EXPECT_EQ(DoGetGraphic(button), &other);
    DoSetInteractable(button, false);
    EXPECT_FALSE(button.interactable());
}

}  // namespace
}  // namespace lframe::test
