// Toggle groups: one toggle on at a time, whether the last may go off, and the group put right
// when it starts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace lframe::test {
namespace {

class ToggleGroupTest : public UiFixture {
protected:
    /// Three toggles (all on, as toggles start) in a group, each logging its changes.
    ToggleGroupTest() {
        auto& canvas = makeCanvas("Canvas");
        group_ = canvas.sceneObject().addComponent<engine::ToggleGroup>().get();
        for (int i = 0; i < 3; ++i) {
            auto& image = makeImage("T" + std::to_string(i), canvas.sceneObject());
            auto& toggle = *image.sceneObject().addComponent<engine::Toggle>();
            toggle.setGroup(group_);
            const std::string name = image.sceneObject().name();
            toggle.onValueChanged.addListener(
                [this, name](bool on) { log_.push_back(name + (on ? ":on" : ":off")); });
            toggles_.push_back(&toggle);
        }
    }

    [[nodiscard]] std::string states() const {
        std::string out;
        for (const engine::Toggle* t : toggles_) out += t->isOn() ? '1' : '0';
        return out;
    }

    engine::ToggleGroup* group_ = nullptr;
    std::vector<engine::Toggle*> toggles_;
    std::vector<std::string> log_;
};

TEST_F(ToggleGroupTest, OneToggleIsOnAndAClickMovesIt) {
    // Each joined on, turning the ones before it off; the group's start then has one on.
    step();
    EXPECT_EQ(states(), "001");
    log_.clear();

    toggles_[0]->press();
    EXPECT_EQ(states(), "100");
    EXPECT_EQ(log_, (std::vector<std::string>{"T2:off", "T0:on"}));
    log_.clear();
    toggles_[0]->press();  // the only one on stays on, quietly
    toggles_[0]->setIsOn(false);
    EXPECT_EQ(states(), "100");
    EXPECT_TRUE(log_.empty());
    toggles_[1]->setIsOnWithoutNotify(true);  // silent for both
    EXPECT_EQ(states(), "010");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(group_->firstActiveToggle(), toggles_[1]);

    group_->allowSwitchOff = true;
    toggles_[1]->press();
    EXPECT_EQ(states(), "000");
    EXPECT_FALSE(group_->anyTogglesOn());
    EXPECT_EQ(log_, (std::vector<std::string>{"T1:off"}));
}

TEST_F(ToggleGroupTest, TheGroupIsPutRightAtItsStartAndTogglesComeAndGo) {
    // Joined while the group was off: all three stay on until the group starts.
    group_->setEnabled(false);
    step();
    for (engine::Toggle* t : toggles_) t->setIsOnWithoutNotify(true);
    EXPECT_EQ(states(), "111");
    group_->setEnabled(true);
    group_->ensureValidState();
    EXPECT_EQ(states(), "100");

    // None on without allowSwitchOff: the first comes on.
    group_->setAllTogglesOff(false);
    EXPECT_EQ(states(), "000");
    group_->ensureValidState();
    EXPECT_EQ(states(), "100");

    // A disabled toggle is out of the group until it is enabled again.
    toggles_[2]->setEnabled(false);
    toggles_[2]->setIsOnWithoutNotify(true);
    EXPECT_EQ(states(), "101");
    toggles_[2]->setEnabled(true);  // back in, on: the others go off
    EXPECT_EQ(states(), "001");

    // Out of the group, a toggle is on its own.
    toggles_[2]->setGroup(nullptr);
    toggles_[0]->setIsOn(true);
    EXPECT_EQ(states(), "101");
    EXPECT_EQ(group_->toggles().size(), 2u);
}

}  // namespace
}  // namespace lframe::test
