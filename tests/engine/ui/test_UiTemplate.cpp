// A whole UI in data: a canvas with an image, a text and a button bound to a behaviour's
// operation, read from a template, placed in the scene and hit at a screen point.
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/Text.h"

namespace {

class LoginForm final : public engine::Behaviour {
public:
    int sent = 0;
    void send() { ++sent; }
};

}  // namespace

ENGINE_COMPONENT(LoginForm) {
    type.operation("Send", &LoginForm::send);
}

namespace {

using ui_test::UiFixture;

class UiTemplateTest : public UiFixture {};

std::string readFixture(const char* name) {
    std::ifstream in(std::string(LFRAME_FIXTURES_DIR) + "/ui/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(UiTemplateTest, ATemplateUiIsLaidOutAndItsButtonIsHitAndCallsTheBoundOperation) {
    auto root = engine::readTemplate(readFixture("Login.template"), {.fileName = "Login.template"});
    ASSERT_TRUE(root);
    auto login = engine::instantiate(*root);
    step();  // scaled (800 x 600 against 1600 x 1200: 0.5), placed and laid out

    auto* canvas = login->getComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    auto* title = login->findChild("Title")->getComponent<engine::RectTransform>();
    // 40 units below the top of a 1200-unit canvas, seen at half size from the screen's centre.
    const auto corners = title->worldCorners();
    EXPECT_FLOAT_EQ(corners[1].y, 600 - 20);
    EXPECT_FALSE(login->findChild("Title")->getComponent<engine::Text>()->mesh().empty());

    // The button: 300 x 100 units, 200 below the centre: screen (400, 200) is inside it.
    std::vector<engine::RaycastResult> hits;
    engine::Raycaster::raycastAll({400, 200}, hits);
    ASSERT_EQ(hits.size(), 1u);  // the background does not take pointers
    EXPECT_EQ(hits[0].gameObject->name(), "Send");
    hits[0].gameObject->getComponent<engine::Button>()->press();
    EXPECT_EQ(login->getComponent<LoginForm>()->sent, 1);
    EXPECT_EQ(root->getComponent<LoginForm>()->sent, 0);

    engine::Raycaster::raycastAll({400, 290}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
