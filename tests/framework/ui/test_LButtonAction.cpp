// Buttons that open a form by id and close the form they sit in, clicked inside a loaded form.
#include <string>

#include <gtest/gtest.h>

#include "FormTestSupport.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/LButtonAction.h"

namespace lframe::test {
namespace {

// Both ids differ from 0, which in FormId stands for no form to open.
constexpr int kMenu = 2;
constexpr int kShop = 3;

// Builds the JSON of one button object. The name goes in unescaped, so it must not contain quotes
// or backslashes. No Button component is listed; the tests press the one that LButtonAction holds
// in mButton.
std::string ActionButton(const std::string& name, int formId, bool close) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"},
        {"type": "Image"}, {"type": "LButtonAction", "fields": {"FormId": )" +
           std::to_string(formId) + R"(, "CloseCurrentWindow": )" + (close ? "true" : "false") +
           "}}]}";
}

class LButtonActionTest : public FormFixture {
protected:
    LButtonActionTest() {
        // The three buttons are children of the object that carries the menu's form, which is the
        // form their close flag acts on.
        const std::string menu = R"({"root": {"name": "Menu", "layer": 5, "components": [
            {"type": "RectTransform"},
            {"type": "JournalForm", "fields": {"label": "menu", "FormLayer": 10}}],
            "children": [)" + ActionButton("OpenAndClose", kShop, true) +
                                 ", " + ActionButton("OpenOnly", kShop, false) + ", " +
                                 ActionButton("CloseOnly", 0, true) + "]}}";
        Package({{"forms/Menu.template", menu},
                 {"forms/Shop.template", FormTemplate("Shop", "shop", WindowLayer)}});
        // Forms are registered by path without the .template ending that the packaged files carry.
        forms_ = &Start({{kMenu, "forms/Menu"}, {kShop, "forms/Shop"}});
    }

    // Needs the menu to be loaded, because the result of FormOf is used unchecked. An unknown name
    // throws and so fails the test, as there is no button to return a reference to.
    engine::Button& ButtonOf(const std::string& name) {
        for (auto* action : FormOf(kMenu)->sceneObject().getComponentsInChildren<LButtonAction>())
            if (action->sceneObject().name() == name) return *action->mButton;
        throw std::runtime_error("no button " + name);
    }

    LForm* forms_ = nullptr;
};

TEST_F(LButtonActionTest, AClickShowsTheNamedFormFirstThenHidesItsOwn) {
    // Loads the shop beforehand and closes it again. The click can then show it within the press,
    // and the journal gets both entries without waiting for a load.
    forms_->ShowUI(kShop);
    ASSERT_NE(RunUntilLoaded(kShop), nullptr);
    forms_->CloseUI(kShop);
    forms_->ShowUI(kMenu);
    ASSERT_NE(RunUntilLoaded(kMenu), nullptr);
    ASSERT_TRUE(IsShown(kMenu));
    ASSERT_FALSE(IsShown(kShop));
    gJournal.clear();

    ButtonOf("OpenAndClose").press();
    EXPECT_TRUE(IsShown(kShop));
    EXPECT_FALSE(IsShown(kMenu));
    const std::vector<std::string> order{gJournal.begin(), gJournal.end()};
    const auto shopOn = std::find(order.begin(), order.end(), "shop:Active on");
    const auto menuOff = std::find(order.begin(), order.end(), "menu:Active off");
    // Both entries must be found before their positions are compared; an end iterator would make
    // the order meaningless.
    ASSERT_NE(shopOn, order.end());
    ASSERT_NE(menuOff, order.end());
    EXPECT_LT(shopOn, menuOff);
}

TEST_F(LButtonActionTest, EachHalfWorksAlone) {
    forms_->ShowUI(kMenu);
    ASSERT_NE(RunUntilLoaded(kMenu), nullptr);

    ButtonOf("OpenOnly").press();  // the shop is not loaded yet: its load starts
    EXPECT_TRUE(IsShown(kMenu));
    ASSERT_NE(RunUntilLoaded(kShop), nullptr);
    EXPECT_TRUE(IsShown(kShop));
    EXPECT_TRUE(IsShown(kMenu));

    forms_->CloseUI(kShop);
    // The shop was closed just before, so the last check would fail if this press opened it again.
    ButtonOf("CloseOnly").press();
    EXPECT_FALSE(IsShown(kMenu));
    EXPECT_FALSE(IsShown(kShop));  // FormId 0 opens nothing
}

}  // namespace
}  // namespace lframe::test
