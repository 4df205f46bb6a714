// The drop-down's list, from a template in data, driven by a scripted input session: open by a
// click, one item per option with the current one marked, choose by a click and by the arrow
// keys and Return, close by Escape and by a press outside.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/frame/FrameTime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace lframe::test {
namespace {

std::string readFixture(const char* name) {
    std::ifstream in(std::filesystem::path(LFRAME_FIXTURES_DIR) / "ui" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The screen is 800 x 600: the drop-down spans x 320..480, y 385..415; its list opens 2 units
// below it with items 30 high, so item i's middle is at y 368 - 30 i.
constexpr const char* kSession = R"(
frame 5  click 400 400     # open
frame 8  click 400 308     # the third item: High
frame 12 click 400 400     # open again
frame 15 key Escape        # close without a choice
frame 18 click 400 400
frame 21 click 400 368     # Low
frame 25 key Return        # the drop-down is selected again: Return opens it
frame 28 key DownArrow     # Medium
frame 31 key DownArrow     # High
frame 34 key Return        # choose it
frame 38 click 400 400
frame 41 click 700 50      # outside the list
)";

class DropdownTest : public UiFixture {
protected:
    DropdownTest() : player_(engine::InputScript::parse(kSession, "session")) {
        auto events = engine::SceneObject::create("EventSystem");
        events->addComponent<engine::PointerInputModule>();
        events_ = events->getComponent<engine::EventSystem>();
        templateRoot_ = engine::readTemplate(readFixture("Dropdown.template"),
                                             {.fileName = "Dropdown.template"});
        settings_ = engine::instantiate(*templateRoot_);
        dropdown_ = settings_->findChild("Quality")->getComponent<engine::Dropdown>();
        dropdown_->onValueChanged.addListener([this](int v) { changes_.push_back(v); });
        engine_->input().addFeed(player_);
    }
    ~DropdownTest() override { engine_->input().removeFeed(player_); }

    /// Runs frames until frame `n` is over.
    void runTo(std::int64_t n) {
        while (engine_->time().frameCount < n) step();
    }
    [[nodiscard]] std::string selected() const {
        engine::SceneObject* o = events_->currentSelectedSceneObject();
        return o != nullptr ? o->name() : "-";
    }
    [[nodiscard]] std::string caption() const { return dropdown_->captionText->text(); }

    engine::InputScriptPlayer player_;
    engine::EventSystem* events_ = nullptr;
    engine::Ref<engine::SceneObject> templateRoot_;
    engine::Ref<engine::SceneObject> settings_;
    engine::Dropdown* dropdown_ = nullptr;
    std::vector<int> changes_;
};

TEST_F(DropdownTest, AScriptedSessionOpensChoosesByClickAndByKeysAndCloses) {
    ASSERT_NE(dropdown_, nullptr);
    runTo(4);
    EXPECT_EQ(caption(), "Low");
    EXPECT_FALSE(dropdown_->isExpanded());

    runTo(7);  // opened: an item per option, each with its text, the current one marked
    ASSERT_TRUE(dropdown_->isExpanded());
    const std::vector<engine::Toggle*> items = dropdown_->items();
    ASSERT_EQ(items.size(), 4u);
    const char* texts[] = {"Low", "Medium", "High", "Ultra"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            items[i]->sceneObject().findChild("ItemLabel")->getComponent<engine::Text>()->text(),
            texts[i]);
        EXPECT_EQ(items[i]->isOn(), i == 0);
        EXPECT_EQ(items[i]->graphic->enabled(), i == 0);
        EXPECT_TRUE(items[i]->sceneObject().activeInHierarchy());
    }
    EXPECT_EQ(selected(), "Item 0: Low");
    // The template's own item stays hidden, and the list sits above the rest.
    auto* list = settings_->findChild("Quality/Dropdown List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getComponent<engine::Canvas>()->sortingOrder(),
              engine::Dropdown::kListSortingOrder);
    // Four items of 30: the 200-unit list shrinks to them.
    EXPECT_FLOAT_EQ(list->getComponent<engine::RectTransform>()->rect().height, 120);

    runTo(11);
    EXPECT_FALSE(dropdown_->isExpanded());
    EXPECT_EQ(dropdown_->value(), 2);
    EXPECT_EQ(caption(), "High");
    EXPECT_EQ(selected(), "Quality");

    runTo(14);
    ASSERT_TRUE(dropdown_->isExpanded());
    EXPECT_EQ(selected(), "Item 2: High");
    EXPECT_TRUE(dropdown_->items()[2]->isOn());
    EXPECT_FALSE(dropdown_->items()[0]->isOn());
    runTo(17);
    EXPECT_FALSE(dropdown_->isExpanded());
    EXPECT_EQ(dropdown_->value(), 2);

    runTo(24);
    EXPECT_EQ(dropdown_->value(), 0);
    runTo(27);
    EXPECT_TRUE(dropdown_->isExpanded());
    runTo(30);
    EXPECT_EQ(selected(), "Item 1: Medium");
    runTo(33);
    EXPECT_EQ(selected(), "Item 2: High");
    runTo(36);
    EXPECT_FALSE(dropdown_->isExpanded());
    EXPECT_EQ(dropdown_->value(), 2);
    EXPECT_EQ(caption(), "High");

    runTo(40);
    EXPECT_TRUE(dropdown_->isExpanded());
    runTo(44);
    EXPECT_FALSE(dropdown_->isExpanded());
    EXPECT_EQ(dropdown_->value(), 2);
    // The closed lists and their blockers are gone.
    EXPECT_EQ(settings_->findChild("Quality/Dropdown List"), nullptr);
    EXPECT_EQ(settings_->findChild("Blocker"), nullptr);
    EXPECT_EQ(changes_, (std::vector<int>{2, 0, 2}));
}

TEST_F(DropdownTest, WithoutATemplateTheListDoesNotOpenAndSaysWhy) {
    engine_->input().removeFeed(player_);
    dropdown_->listTemplate = nullptr;
    step();
    dropdown_->show();
    EXPECT_FALSE(dropdown_->isExpanded());
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "Dropdown Quality has no list template"));
    engine_->input().addFeed(player_);
}

}  // namespace
}  // namespace lframe::test
