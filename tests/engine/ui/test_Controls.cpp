// Controls: clicks and interactability, the two tiers of listeners through a clone, and the
// value-changed rules of toggles, sliders, scrollbars, drop-downs and input fields.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace lframe::test {
namespace {

// Builds small canvases of controls, drives them by direct calls such as press, setValue and
// appendText, and compares what their listeners wrote down. Notifications go into vectors in call
// order, so one comparison late in a test shows which calls notified and which stayed silent; a
// step added in between changes the expected list. Menu is registered as a component whose
// operation has a name, so a persistent call can reach it by that name, also in a clone.
class ControlsTest : public UiFixture {};

/// The behaviour a button's template binds its click to.
class Menu final : public engine::Behaviour {
public:
    // One log for both tiers: open() adds "open" and the run-time lambdas add "run-time", so the
    // order of entries is the order in which the listeners ran.
    std::vector<std::string> calls;
    void open() { calls.push_back("open"); }
};

}  // namespace

// The unnamed namespace is closed around the registration and reopened after it. The operation's
// name must match the string given to addPersistentCall below.
ENGINE_COMPONENT(Menu) {
    type.operation("Open", &Menu::open);
}

namespace {

TEST_F(ControlsTest, AButtonClicksOnlyWhileInteractable) {
    auto& canvas = makeCanvas("Canvas");
    auto& button =
        *makeRect("Button", canvas.sceneObject()).sceneObject().addComponent<engine::Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.press();
    button.setInteractable(false);
    button.press();
    button.setInteractable(true);
    auto& group = *canvas.sceneObject().addComponent<engine::CanvasGroup>();
    group.interactable = false;  // a group above switches it off too
    EXPECT_FALSE(button.isInteractable());
    button.press();
    // The group is switched back on so that the disabled component is the one reason left for the
    // last press to be ignored.
    group.interactable = true;
    button.setEnabled(false);
    button.press();
    // Of the four presses the first counts; the others meet the button's own flag, the group's
    // flag and the disabled component.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, PersistentListenersAreClonedAndRunFirstRunTimeOnesStayBehind) {
    auto& canvas = makeCanvas("Canvas");
    auto& panel = makeRect("Panel", canvas.sceneObject());
    auto& menu = *panel.sceneObject().addComponent<Menu>();
    auto& button =
        *makeRect("Button", panel.sceneObject()).sceneObject().addComponent<engine::Button>();
    button.onClick.addPersistentCall({&menu, "Open", {}, false});
    button.onClick.addListener([&] { menu.calls.push_back("run-time"); });
    button.onClick.addListener([&] { menu.calls.push_back("run-time"); });  // duplicates allowed
    button.press();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"open", "run-time", "run-time"}));

    // The panel holds both the Menu and the button, so the clone has a Menu of its own for the
    // persistent call to be bound to.
    auto copy = engine::instantiate(panel.sceneObject());
    auto* copyMenu = copy->getComponent<Menu>();
    auto* copyButton = copy->findChild("Button")->getComponent<engine::Button>();
    // The count covers run-time listeners and leaves out the persistent call, which still runs at
    // the press below. A cloned lambda would have written into the original menu, which it
    // captured by reference.
    EXPECT_EQ(copyButton->onClick.listenerCount(), 0u);
    copyButton->press();
    EXPECT_EQ(copyMenu->calls, (std::vector<std::string>{"open"}));  // bound to the copy

    button.onClick.removeAllListeners();  // run-time ones only
    menu.calls.clear();
    button.press();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"open"}));
}

TEST_F(ControlsTest, SettingAValueFromCodeNotifiesOnlyWhenItChanges) {
    auto& canvas = makeCanvas("Canvas");
    auto& root = canvas.sceneObject();
    std::vector<std::string> events;

    auto& toggle = *makeRect("Toggle", root).sceneObject().addComponent<engine::Toggle>();
    toggle.onValueChanged.addListener([&](bool on) { events.push_back(on ? "on" : "off"); });
    toggle.setIsOn(true);  // already on
    toggle.setIsOn(false);
    // The press flips the toggle from off to on and logs "on". The silent setter after it turns
    // the toggle off again without an entry.
    toggle.press();
    toggle.setIsOnWithoutNotify(false);

    auto& slider = *makeRect("Slider", root).sceneObject().addComponent<engine::Slider>();
    // Values are logged in tenths, cut to an integer, behind a letter for the control: 0.5 becomes
    // "s5" and 4 becomes "s40".
    slider.onValueChanged.addListener(
        [&](float v) { events.push_back("s" + std::to_string(int(v * 10))); });
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(4);  // clamped to 1
    // The value is 1 here, which fits the wider range and is already whole, so neither setter
    // logs. The maximum has to rise first, or 3.6 would be clamped to 1.
    slider.setMaxValue(10);
    slider.setWholeNumbers(true);
    slider.setValue(3.6f);  // 4

    auto& bar = *makeRect("Bar", root).sceneObject().addComponent<engine::Scrollbar>();
    bar.onValueChanged.addListener(
        [&](float v) { events.push_back("b" + std::to_string(int(v * 10))); });
    bar.setValue(-1);  // 0: unchanged
    // Three steps allow 0, 0.5 and 1. The present 0 is one of them, so nothing is logged; 0.7 lies
    // 0.2 from 0.5 and 0.3 from 1.
    bar.setNumberOfSteps(3);
    bar.setValue(0.7f);  // snaps to 0.5

    auto& dropdown = *makeRect("Dropdown", root).sceneObject().addComponent<engine::Dropdown>();
    auto& caption =
        *makeRect("Caption", dropdown.sceneObject()).sceneObject().addComponent<engine::Text>();
    dropdown.captionText = &caption;
    dropdown.setOptions({"Low", "Medium", "High"});
    dropdown.onValueChanged.addListener([&](int i) { events.push_back("d" + std::to_string(i)); });
    // Three options end at index 2, so 9 becomes 2 and logs "d2". The next call then finds the
    // value unchanged.
    dropdown.setValue(9);  // the last option
    dropdown.setValue(2);

    EXPECT_EQ(events, (std::vector<std::string>{"off", "on", "s5", "s10", "s40", "b5", "d2"}));
    EXPECT_EQ(caption.text(), "High");
}

TEST_F(ControlsTest, ASliderMovesItsFillAndHandleAndFollowsThePointer) {
    auto& canvas = makeCanvas("Canvas");
    auto& area = makeRect("Area", canvas.sceneObject(), {200, 20});
    auto& fill = makeRect("Fill", area.sceneObject());
    auto& handle = makeRect("Handle", area.sceneObject(), {10, 10});
    auto& slider = *area.sceneObject().addComponent<engine::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.setValue(0.25f);
    // The slider shows its value through anchors: 0.25 of the range 0 to 1 becomes the fill's
    // right anchor, while y keeps its 0.5.
    EXPECT_EQ(fill.anchorMax(), glm::vec2(0.25f, 0.5f));
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.25f);
    slider.setDirection(engine::SlideDirection::RightToLeft);
    // Mirrored, the fill starts at 1 - 0.25.
    EXPECT_EQ(fill.anchorMin().x, 0.75f);

    // No frame is stepped in this test, so the canvases are brought up to date by hand before a
    // screen point is mapped onto the slider.
    engine::Canvas::forceUpdateCanvases();
    slider.setDirection(engine::SlideDirection::LeftToRight);
    // The 200-unit area is centred on x 400 and spans 300 to 500, so 450 gives (450 - 300) / 200.
    // With the direction still reversed the same point would mean 0.25.
    EXPECT_TRUE(slider.setValueFromScreenPoint({400 + 50, 300}, nullptr));  // 3/4 along
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
}

TEST_F(ControlsTest, AnInputFieldEditsWhileFocusedAndReportsTheEndOfTheEdit) {
    auto& canvas = makeCanvas("Canvas");
    auto& field =
        *makeRect("Field", canvas.sceneObject()).sceneObject().addComponent<engine::InputField>();
    auto& label =
        *makeRect("Label", field.sceneObject()).sceneObject().addComponent<engine::Text>();
    auto& hint = makeImage("Hint", field.sceneObject());
    field.textComponent = &label;
    field.placeholder = &hint;
    std::vector<std::string> changed;
    std::vector<std::string> ended;
    field.onValueChanged.addListener([&](const std::string& t) { changed.push_back(t); });
    field.onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });

    field.appendText("x");  // not focused: ignored
    field.activate();
    field.appendText("me@");
    field.appendText("例え");
    // Taking off a single byte would leave a broken UTF-8 sequence in the text.
    field.backspace();  // one character, three bytes
    EXPECT_EQ(label.text(), "me@例");
    EXPECT_FALSE(hint.enabled());
    field.deactivate();
    field.deactivate();  // once per edit

    // A new limit cuts the text already there, and the cut is reported as a change although the
    // field is no longer focused.
    field.setCharacterLimit(2);
    EXPECT_EQ(field.text(), "me");
    // The mask affects what the label shows; the text itself stays "ab", as the change log
    // confirms.
    field.password = true;
    field.setText("abc");  // cut to the limit
    EXPECT_EQ(label.text(), "**");
    field.setText("");
    EXPECT_TRUE(hint.enabled());

    // The ignored "x" has no entry, and "abc" is reported as it was stored, after the cut.
    EXPECT_EQ(changed, (std::vector<std::string>{"me@", "me@例え", "me@例", "me", "ab", ""}));
    EXPECT_EQ(ended, (std::vector<std::string>{"me@例"}));
}

}  // namespace
}  // namespace lframe::test
