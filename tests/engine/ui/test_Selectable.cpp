// Controls showing their state: colour tints fading between the five state colours, sprite
// swaps, driven by the pointer and the selection on the manual clock; and the navigation modes
// the arrow keys follow.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace lframe::test {
namespace {

using engine::Color;
using engine::KeyCode;
using engine::SelectionState;

bool near(const Color& a, const Color& b, float tolerance = 1e-4f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string show(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

class SelectableTest : public UiFixture {
protected:
    SelectableTest() {
        auto object = engine::SceneObject::create("EventSystem");
        object->addComponent<engine::PointerInputModule>();
        events_ = object->getComponent<engine::EventSystem>();
        canvas_ = &makeCanvas("Canvas");
        step();  // the canvas placed on the screen
    }

    engine::InputSystem& input() { return engine_->input(); }

    /// A button with an image at `at` (from the screen's centre), its own graphic as target.
    engine::Button& makeButton(const std::string& name, glm::vec2 at = {0, 0}) {
        auto& image = makeImage(name, canvas_->sceneObject(), {100, 50}, at);
        auto& button = *image.sceneObject().addComponent<engine::Button>();
        button.targetGraphic = &image;
        return button;
    }

    engine::EventSystem* events_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(SelectableTest, AColourTintFadesToTheColourOfEachStateAsThePointerAndSelectionChange) {
    engine::Button& button = makeButton("Play");
    engine::ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {1, 1, 0, 1};
    colors.pressedColor = {1, 0, 0, 1};
    colors.selectedColor = {0, 1, 0, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    colors.fadeDuration = 0.1f;
    button.setColors(colors);
    auto& graphic = *button.targetGraphic;
    input().moveMouse({10, 10});
    step();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
    EXPECT_TRUE(near(graphic.tintColor(), colors.normalColor));

    input().moveMouse({400, 300});  // over the button
    step();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    step(0.05);  // half way through the fade
    EXPECT_TRUE(near(graphic.tintColor(), {1, 1, 0.5f, 1})) << show(graphic.tintColor());
    step(0.05);
    EXPECT_TRUE(near(graphic.tintColor(), colors.highlightedColor));

    struct Case {
        const char* what;
        void (*act)(engine::InputSystem&);
        SelectionState state;
        Color tint;
    };
    const Case cases[] = {
        {"pressed",
         [](engine::InputSystem& in) {
             in.pressMouse({400, 300});
         },
         SelectionState::Pressed, colors.pressedColor},
        // The press selected it.
        {"released: selected",
         [](engine::InputSystem& in) {
             in.releaseMouse({400, 300});
         },
         SelectionState::Selected, colors.selectedColor},
        {"left, still selected",
         [](engine::InputSystem& in) {
             in.moveMouse({10, 10});
         },
         SelectionState::Selected, colors.selectedColor},
        {"a click elsewhere deselects",
         [](engine::InputSystem& in) {
             in.pressMouse({10, 10});
         },
         SelectionState::Normal, colors.normalColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(input());
        step();
        EXPECT_EQ(button.currentSelectionState(), c.state);
        step(0.1);
        EXPECT_TRUE(near(graphic.tintColor(), c.tint)) << show(graphic.tintColor());
    }
    input().releaseMouse({10, 10});
    step();

    button.setInteractable(false);
    step(0.1);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);
    EXPECT_TRUE(near(graphic.tintColor(), colors.disabledColor));
    button.setInteractable(true);
    // A canvas group switched off tells no one: the state follows in the next update.
    auto& group = *canvas_->sceneObject().addComponent<engine::CanvasGroup>();
    group.interactable = false;
    step();
    step(0.1);
    EXPECT_TRUE(near(graphic.tintColor(), colors.disabledColor));
    group.interactable = true;

    // The multiplier scales the colour; switching the transition off puts the tint back.
    colors.colorMultiplier = 2;
    colors.normalColor = {0.25f, 0.5f, 0.5f, 0.5f};
    button.setColors(colors);
    step(0.1);
    EXPECT_TRUE(near(graphic.tintColor(), {0.5f, 1, 1, 1})) << show(graphic.tintColor());
    button.setTransition(engine::Transition::None);
    EXPECT_TRUE(near(graphic.tintColor(), Color::white));
}

TEST_F(SelectableTest, ASpriteSwapShowsEachStatesSpriteAndTheImagesOwnWhenNormal) {
    engine::Button& button = makeButton("Play");
    auto& image = dynamic_cast<engine::Image&>(*button.targetGraphic);
    engine::Sprite own("Own", nullptr, {0, 0, 10, 10});
    engine::Sprite over("Over", nullptr, {0, 0, 20, 20});
    engine::Sprite down("Down", nullptr, {0, 0, 30, 30});
    image.setSprite(&own);
    engine::SpriteState sprites;
    sprites.highlightedSprite = &over;
    sprites.pressedSprite = &down;
    button.setSpriteState(sprites);
    button.setTransition(engine::Transition::SpriteSwap);
    engine::Navigation none;  // a press does not select it: it goes back to highlighted
    none.mode = engine::NavigationMode::None;
    button.setNavigation(none);
    EXPECT_EQ(image.activeSprite(), &own);
    EXPECT_TRUE(near(image.tintColor(), Color::white));  // the tint is not touched

    input().moveMouse({400, 300});
    step();
    EXPECT_EQ(image.activeSprite(), &over);
    input().pressMouse({400, 300});
    step();
    EXPECT_EQ(image.activeSprite(), &down);
    input().releaseMouse({400, 300});
    step();  // the mouse's touch ends and leaves; the next frame the mouse hovers again
    step();
    EXPECT_EQ(events_->currentSelectedSceneObject(), nullptr);
    EXPECT_EQ(image.activeSprite(), &over);
    input().moveMouse({10, 10});
    step();
    EXPECT_EQ(image.activeSprite(), &own);
    EXPECT_EQ(image.sprite().get(), &own);  // the image's own sprite never changed
    button.setEnabled(false);
    EXPECT_EQ(image.overrideSprite().get(), nullptr);
}

TEST_F(SelectableTest, NavigationModesDecideWhereEachArrowKeyGoes) {
    //   U
    // L C R      (F far right, beyond R)
    //   D
    engine::Button& c = makeButton("C");
    engine::Button& u = makeButton("U", {0, 150});
    engine::Button& d = makeButton("D", {0, -150});
    engine::Button& l = makeButton("L", {-200, 0});
    engine::Button& r = makeButton("R", {200, 0});
    makeButton("F", {340, 0});
    step();
    auto selected = [&] {
        engine::SceneObject* o = events_->currentSelectedSceneObject();
        return o != nullptr ? o->name() : std::string("-");
    };
    auto from = [&](engine::Button& start, engine::NavigationMode mode, KeyCode key) {
        engine::Navigation nav = start.navigation();
        nav.mode = mode;
        start.setNavigation(nav);
        events_->setSelectedSceneObject(&start.sceneObject());
        input().pressKey(key);
        step();
        input().releaseKey(key);
        step();
        return selected();
    };
    using Mode = engine::NavigationMode;
    struct Case {
        Mode mode;
        KeyCode key;
        const char* lands;
    };
    const Case automatic[] = {
        {Mode::Automatic, KeyCode::UpArrow, "U"},     {Mode::Automatic, KeyCode::LeftArrow, "L"},
        {Mode::Horizontal, KeyCode::RightArrow, "R"}, {Mode::Horizontal, KeyCode::UpArrow, "C"},
        {Mode::Vertical, KeyCode::DownArrow, "D"},    {Mode::Vertical, KeyCode::LeftArrow, "C"},
        {Mode::None, KeyCode::DownArrow, "C"},
    };
    for (const Case& k : automatic) {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.mode)) + " " +
                     std::string(engine::toString(k.key)));
        EXPECT_EQ(from(c, k.mode, k.key), k.lands);
    }

    // Explicit: each key to its own target, however far; none named, nowhere.
    engine::Navigation nav;
    nav.mode = Mode::Explicit;
    nav.selectOnUp = &d;
    nav.selectOnDown = &u;
    nav.selectOnRight = &l;
    c.setNavigation(nav);
    EXPECT_EQ(from(c, Mode::Explicit, KeyCode::UpArrow), "D");
    EXPECT_EQ(from(c, Mode::Explicit, KeyCode::DownArrow), "U");
    EXPECT_EQ(from(c, Mode::Explicit, KeyCode::RightArrow), "L");
    EXPECT_EQ(from(c, Mode::Explicit, KeyCode::LeftArrow), "C");
    // A target that cannot be selected now keeps the selection where it is.
    l.setInteractable(false);
    EXPECT_EQ(from(c, Mode::Explicit, KeyCode::RightArrow), "C");

    // A control with mode None is passed over by automatic moves: R's right is F.
    engine::Navigation off;
    off.mode = Mode::None;
    r.setNavigation(off);
    EXPECT_EQ(from(c, Mode::Automatic, KeyCode::RightArrow), "F");
}

}  // namespace
}  // namespace lframe::test
