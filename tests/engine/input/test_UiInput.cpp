// The UI through the event system: a sign-up template built into a bundle, driven by input
// scripts as a user would drive it: a button clicked, a text typed into a field, a list dragged
// from one of its items.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "engine/Engine.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class SignUpForm final : public engine::Behaviour {
public:
    int sent = 0;
    std::vector<int> picked;
    std::vector<std::string> emails;
    void send() { ++sent; }
    void pick(int item) { picked.push_back(item); }
    void setEmail(std::string email) { emails.push_back(std::move(email)); }
};

}  // namespace

ENGINE_COMPONENT(SignUpForm) {
    type.operation("Send", &SignUpForm::send)
        .operation("Pick", &SignUpForm::pick)
        .operation("SetEmail", &SignUpForm::setEmail);
}

namespace {

namespace fs = std::filesystem;

/// The sign-up UI on an 800 x 600 screen, at half the size of its 1600 x 1200 design: the send
/// button at screen (400, 100), the e-mail field at (400, 200), a list 200 x 200 pixels centred
/// at (400, 450) whose items are 50 pixels high, item 0 at the top (y 525).
class UiInputTest : public lframe::test::EngineFixture {
protected:
    UiInputTest() {
        engine::Screen::setSize(800, 600);
        const fs::path assets = root_.path() / "assets";
        const fs::path out = root_.path() / "out";
        fs::create_directories(assets / "ui");
        fs::copy_file(fs::path(LFRAME_FIXTURES_DIR) / "input" / "SignUp.template",
                      assets / "ui" / "SignUp.template");
        const auto report = engine::buildBundles({assets, out, {}});
        EXPECT_TRUE(report.ok()) << report.error();
        bundle_ = engine::AssetBundle::open(out / "Bundle" / "ui.b");
        auto root = bundle_ ? bundle_->loadAsset<engine::SceneObject>("ui/SignUp") : nullptr;
        if (root) ui_ = engine::instantiate(*root);
        lframe::test::makeEventSystem();
        step();
    }
    ~UiInputTest() override {
        if (player_) engine_->input().removeFeed(*player_);
    }

    /// Replays `script` (frames counted from the next one) to its end.
    void play(const std::string& script, int frames) {
        if (player_) engine_->input().removeFeed(*player_);
        player_.emplace(engine::InputScript::parse(script));
        engine_->input().addFeed(*player_);
        step(1.0 / 60, frames);
    }
    /// "frame N" for the N-th frame from now.
    [[nodiscard]] std::string at(int n) const {
        return "frame " + std::to_string(engine_->time().frameCount + n) + " ";
    }
    SignUpForm& form() { return *ui_->getComponent<SignUpForm>(); }

    engine::Ref<engine::AssetBundle> bundle_;
    engine::Ref<engine::SceneObject> ui_;
    std::optional<engine::InputScriptPlayer> player_;
};

TEST_F(UiInputTest, TheSendButtonOfABundledTemplateClicksOnAPressAndReleaseOverIt) {
    ASSERT_TRUE(ui_);
    play(at(1) + "press 400 100\n" + at(2) + "release 405 95\n", 3);
    EXPECT_EQ(form().sent, 1);

    // Pressed on the button, released beside it: no click.
    play(at(1) + "press 400 100\n" + at(2) + "move 700 100\n" + at(3) + "release 700 100\n", 4);
    EXPECT_EQ(form().sent, 1);

    // A canvas group that stops raycasts hides the button from the pointer.
    ui_->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    play(at(1) + "click 400 100\n", 3);
    EXPECT_EQ(form().sent, 1);
}

TEST_F(UiInputTest, APressedInputFieldTakesTypedTextUntilReturnAndEscapeRestoresIt) {
    ASSERT_TRUE(ui_);
    auto& field = *ui_->findChild("Email")->getComponent<engine::InputField>();
    play(at(1) + "click 400 200\n" + at(3) + "type \"me@example.comm\"\n" + at(4) +
             "key Backspace\n" + at(6) + "key Return\n" + at(8) + "type \"ignored\"\n",
         9);
    EXPECT_EQ(field.text(), "me@example.com");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(form().emails, (std::vector<std::string>{"me@example.com"}));
    EXPECT_EQ(ui_->findChild("Email/Label")->getComponent<engine::Text>()->text(),
              "me@example.com");

    // Return again focuses the selected field; Escape puts the text back and ends the edit.
    play(at(1) + "key Return\n" + at(3) + "type \"x\"\n" + at(4) + "key Escape\n", 6);
    EXPECT_EQ(field.text(), "me@example.com");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(form().emails.size(), 2u);

    // A press elsewhere deselects the field, which ends its edit.
    play(at(1) + "click 400 200\n" + at(3) + "type \"!\"\n" + at(4) + "click 100 100\n", 6);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(form().emails.back(), "me@example.com!");
}

TEST_F(UiInputTest, ADragThatStartsOnAListItemMovesTheListAndClicksNothing) {
    ASSERT_TRUE(ui_);
    auto& list = *ui_->findChild("List")->getComponent<engine::ScrollRect>();
    list.inertia = false;  // so that it rests where the drag left it
    auto& content = *list.content;
    play(at(1) + "press 400 475\n" + at(2) + "move 400 500\n" + at(3) + "move 400 575\n", 3);
    EXPECT_TRUE(list.isDragging());
    // 75 pixels up from where the drag began, at half scale: 150 units.
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 150.0f);
    play(at(1) + "release 400 575\n", 2);
    EXPECT_FALSE(list.isDragging());
    EXPECT_TRUE(form().picked.empty());  // item 1 was pressed, but the list took the drag

    // A tap picks the item under it: 60 pixels below the view's top edge, 120 + 150 units
    // below the content's top, item 2.
    play(at(1) + "click 400 490\n", 3);
    EXPECT_EQ(form().picked, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 150.0f);
    const float rest = content.anchoredPosition().y;

    // The wheel scrolls the list under the mouse.
    play(at(1) + "move 400 450\n" + at(2) + "scroll 0 -20\n", 2);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, rest + 20.0f);
}

}  // namespace
}  // namespace lframe::test
