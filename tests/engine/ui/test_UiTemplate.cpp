// A whole UI in data: a canvas with an image, a text and a button bound to a behaviour's
// operation, built into a resource bundle, loaded from it, placed in the scene and hit at a
// screen point.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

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

namespace fs = std::filesystem;
using ui_test::UiFixture;

class UiTemplateTest : public UiFixture {
protected:
    /// ui.b with ui/Login (the fixture template) and the sprite ui/Button (24 x 8 pixels).
    engine::Ref<engine::AssetBundle> buildUiBundle() {
        const fs::path assets = root_.path() / "assets";
        const fs::path out = root_.path() / "out";
        fs::create_directories(assets / "ui");
        fs::copy_file(fs::path(LFRAME_FIXTURES_DIR) / "ui" / "Login.template",
                      assets / "ui" / "Login.template");
        fs::copy_file(fs::path(LFRAME_DATA_DIR) / "BundleData" / "common" / "Button.png",
                      assets / "ui" / "Button.png");
        const auto report = engine::buildBundles({assets, out, {}});
        EXPECT_TRUE(report.ok) << report.error;
        return engine::AssetBundle::open(out / "Bundle" / "ui.b");
    }
};

TEST_F(UiTemplateTest, AUiFromABundleIsLaidOutAndItsButtonIsHitAndCallsTheBoundOperation) {
    auto bundle = buildUiBundle();
    ASSERT_TRUE(bundle);
    auto root = bundle->loadAsset<engine::SceneObject>("ui/Login");
    ASSERT_TRUE(root);
    auto login = engine::instantiate(*root);
    step();  // scaled (800 x 600 against 1600 x 1200: 0.5), placed, laid out and meshed

    auto* canvas = login->getComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    auto* title = login->findChild("Title")->getComponent<engine::RectTransform>();
    // 40 units below the top of a 1200-unit canvas, seen at half size from the screen's centre.
    EXPECT_FLOAT_EQ(title->worldCorners()[1].y, 600 - 20);
    EXPECT_FALSE(login->findChild("Title")->getComponent<engine::Text>()->mesh().empty());
    auto* image = login->findChild("Send")->getComponent<engine::Image>();
    ASSERT_TRUE(image->sprite());
    engine::LayoutUtility::calculateLayoutInput(image->rectTransform());
    EXPECT_FLOAT_EQ(
        engine::LayoutUtility::preferredSize(image->rectTransform(), engine::RectAxis::Horizontal),
        24);

    // The button: 300 x 100 units, 200 below the centre: screen (400, 200) is inside it.
    std::vector<engine::RaycastResult> hits;
    engine::Raycaster::raycastAll({400, 200}, hits);
    ASSERT_EQ(hits.size(), 1u);  // the background does not take pointers
    EXPECT_EQ(hits[0].gameObject->name(), "Send");
    hits[0].gameObject->getComponent<engine::Button>()->press();
    EXPECT_EQ(login->getComponent<LoginForm>()->sent, 1);
    EXPECT_EQ(root->getComponent<LoginForm>()->sent, 0);  // the template's own is not bound

    engine::Raycaster::raycastAll({400, 290}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(UiTemplateTest, TheDemosLoginButtonSizesItsLogoToTheSpritesPixels) {
    engine::AssetFolder demo(fs::path(LFRAME_DATA_DIR) / "BundleData");
    auto root = demo.loadAsset<engine::SceneObject>("ui/Login", {".template"});
    ASSERT_TRUE(root);
    auto login = engine::instantiate(*root);
    auto& logo = login->findChild("Logo")->getComponent<engine::Image>()->rectTransform();
    logo.setAnchorMin({0.25f, 0.5f});
    logo.setAnchorMax({0.75f, 1.0f});
    logo.setAnchoredPosition({3, 4});
    login->findChild("LoginButton")->getComponent<engine::Button>()->press();
    EXPECT_EQ(logo.anchorMax(), logo.anchorMin());
    EXPECT_EQ(logo.rect().size(), glm::vec2(32, 16));  // common/Logo.png
    EXPECT_EQ(logo.anchoredPosition(), glm::vec2(3, 4));
    EXPECT_EQ(log_.count(engine::LogType::Warning) + log_.count(engine::LogType::Error), 0);

    // Without a sprite there is no size to take.
    auto* plain = login->findChild("Backdrop")->getComponent<engine::Image>();
    plain->setSprite({});
    const glm::vec2 before = plain->rectTransform().sizeDelta();
    plain->setNativeSize();
    EXPECT_EQ(plain->rectTransform().sizeDelta(), before);
}

}  // namespace
