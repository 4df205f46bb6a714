// A whole UI in data: a canvas with an image, a text and a button bound to a behaviour's
// operation, built into a resource bundle, loaded from it, placed in the scene and hit at a
// screen point; and the newer controls, layout groups, masks and effects with all their fields.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Sprite.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

// Receives the button's bound call and counts it, so a test can tell which object's operation ran:
// the template's or its copy's.
class LoginForm final : public engine::Behaviour {
public:
    int sent = 0;
    void send() { ++sent; }
};

}  // namespace

// The string is the operation's name, separate from the C++ method's name, so renaming send()
// alone leaves "Send" unchanged.
ENGINE_COMPONENT(LoginForm) {
    type.operation("Send", &LoginForm::send);
}

namespace {

namespace fs = std::filesystem;

class UiTemplateTest : public UiFixture {
protected:
    /// ui.b with ui/Login and ui/Controls (the fixture templates) and the sprite ui/Button
    /// (24 x 8 pixels).
    engine::Ref<engine::AssetBundle> buildUiBundle() {
        // Assets and output are sibling directories, so what the build writes never lands among
        // its own sources.
        const fs::path assets = root_.path() / "assets";
        const fs::path out = root_.path() / "out";
        // Has to come before the copies: copy_file does not create a missing parent directory.
        fs::create_directories(assets / "ui");
        for (const char* name : {"Login.template", "Controls.template"})
            fs::copy_file(fs::path(LFRAME_FIXTURES_DIR) / "ui" / name, assets / "ui" / name);
        // The picture comes from the demo's data, not from the fixtures. The sizes expected
        // further down, a preferred width of 24 and a sprite of 24 x 8, rest on it.
        fs::copy_file(fs::path(LFRAME_DATA_DIR) / "BundleData" / "common" / "Button.png",
                      assets / "ui" / "Button.png");
        const auto report = engine::buildBundles({assets, out, {}});
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed build is
        // only recorded here; the callers stop at their own ASSERT_TRUE(bundle).
        EXPECT_TRUE(report.ok()) << report.error();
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
    // Corner 1 is on the top edge, and y grows upwards: 40 units at scale 0.5 are 20 pixels, so
    // the edge lies at 600 - 20 = 580.
    auto* title = login->findChild("Title")->getComponent<engine::RectTransform>();
    // 40 units below the top of a 1200-unit canvas, seen at half size from the screen's centre.
    EXPECT_FLOAT_EQ(title->worldCorners()[1].y, 600 - 20);
    EXPECT_FALSE(login->findChild("Title")->getComponent<engine::Text>()->mesh().empty());
    auto* image = login->findChild("Send")->getComponent<engine::Image>();
    ASSERT_TRUE(image->sprite());
    // The layout input is worked out first, then the preferred size is read from it. The answer is
    // the sprite's 24 pixels, not the 300 units the button is wide.
    engine::LayoutUtility::calculateLayoutInput(image->rectTransform());
    EXPECT_FLOAT_EQ(
        engine::LayoutUtility::preferredSize(image->rectTransform(), engine::RectAxis::Horizontal),
        24);

    // The button: 300 x 100 units, 200 below the centre: screen (400, 200) is inside it.
    std::vector<engine::RaycastResult> hits;
    // At scale 0.5 the button is 150 x 50 pixels around (400, 300 - 100), so it covers x 325 to
    // 475 and y 175 to 225.
    engine::Raycaster::raycastAll({400, 200}, hits);
    ASSERT_EQ(hits.size(), 1u);  // the background does not take pointers
    EXPECT_EQ(hits[0].sceneObject->name(), "Send");
    // Pressed directly on the object the ray found, which ties the hit to the operation without
    // needing an event system in the scene.
    hits[0].sceneObject->getComponent<engine::Button>()->press();
    // The copy's button has to call the copy's form. Had it kept a reference to the template's,
    // the count would have gone up on root instead.
    EXPECT_EQ(login->getComponent<LoginForm>()->sent, 1);
    EXPECT_EQ(root->getComponent<LoginForm>()->sent, 0);  // the template's own is not bound

    // 65 pixels above the button's top edge at 225. The vector still holds the earlier hit, so
    // this also checks that raycastAll replaces the contents and does not append.
    engine::Raycaster::raycastAll({400, 290}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(UiTemplateTest, LayoutMasksTransitionsNavigationGroupsAndEffectsAreDataFromABundle) {
    auto bundle = buildUiBundle();
    ASSERT_TRUE(bundle);
    auto root = bundle->loadAsset<engine::SceneObject>("ui/Controls");
    ASSERT_TRUE(root);
    auto ui = engine::instantiate(*root);
    step();

    const auto* row = ui->findChild("Row")->getComponent<engine::HorizontalLayoutGroup>();
    // Four different numbers, so that two sides swapped on loading would show.
    EXPECT_EQ(row->padding(), (engine::RectOffset{4, 6, 2, 8}));
    EXPECT_EQ(row->childAlignment(), engine::TextAlignment::MiddleCenter);
    EXPECT_FLOAT_EQ(row->spacing(), 7.5f);
    // The width flags are false and the height flags true, so a mix-up of the axes fails here.
    EXPECT_FALSE(row->childControlWidth());
    EXPECT_TRUE(row->childControlHeight());
    EXPECT_FALSE(row->childForceExpandWidth());
    EXPECT_TRUE(row->childForceExpandHeight());
    EXPECT_TRUE(row->reverseArrangement());
    EXPECT_NE(ui->findChild("Row")->getComponent<engine::RectMask>(), nullptr);

    auto* play = ui->findChild("Row/Play");
    const auto& button = *play->getComponent<engine::Button>();
    EXPECT_EQ(button.transition(), engine::Transition::SpriteSwap);
    // Each channel is a byte over 255: 0x10 is 16, which gives about 0.063.
    EXPECT_EQ(button.colors().pressedColor,
              (engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f}));
    EXPECT_FLOAT_EQ(button.colors().fadeDuration, 0.25f);
    EXPECT_FLOAT_EQ(button.colors().colorMultiplier, 2);
    EXPECT_EQ(button.colors().normalColor, engine::ColorBlock{}.normalColor);  // not in the file
    ASSERT_TRUE(button.spriteState().pressedSprite);
    EXPECT_EQ(button.spriteState().pressedSprite->rect().size(), glm::vec2(24, 8));
    EXPECT_EQ(button.navigation().mode, engine::NavigationMode::Explicit);
    // References within the copy point at the copy's objects.
    EXPECT_EQ(button.navigation().selectOnRight.get(),
              ui->findChild("Row/Sound")->getComponent<engine::Toggle>());
    EXPECT_EQ(button.navigation().selectOnDown.get(),
              ui->findChild("Column/Volume")->getComponent<engine::Slider>());
    const auto& shadow = *play->getComponent<engine::Shadow>();
    // The alpha byte 0x80 is 128, so about 0.502 after division by 255.
    EXPECT_EQ(shadow.effectColor(), (engine::Color{1, 0, 0, 0x80 / 255.0f}));
    EXPECT_EQ(shadow.effectDistance(), glm::vec2(2, -3));
    EXPECT_FALSE(shadow.useGraphicAlpha());

    const auto& sound = *ui->findChild("Row/Sound")->getComponent<engine::Toggle>();
    EXPECT_EQ(sound.group().get(), ui->getComponent<engine::ToggleGroup>());
    EXPECT_TRUE(ui->getComponent<engine::ToggleGroup>()->allowSwitchOff);
    EXPECT_FALSE(sound.isOn());  // allowed off: the group's start left it so

    auto* column = ui->findChild("Column");
    EXPECT_EQ(column->getComponent<engine::ContentSizeFitter>()->verticalFit(),
              engine::FitMode::PreferredSize);
    EXPECT_FALSE(column->getComponent<engine::Mask>()->showMaskGraphic);
    EXPECT_EQ(ui->findChild("Column/Volume")->getComponent<engine::Slider>()->navigation().mode,
              engine::NavigationMode::None);
    const auto& fit = *ui->findChild("Column/Title")->getComponent<engine::AspectRatioFitter>();
    EXPECT_EQ(fit.aspectMode(), engine::AspectMode::WidthControlsHeight);
    EXPECT_FLOAT_EQ(fit.aspectRatio(), 4);
    EXPECT_NE(ui->findChild("Column/Title")->getComponent<engine::Outline>(), nullptr);

    // Written back and read again (its sprite from the bundle), the file says the same.
    struct FromBundle final : engine::AssetResolver {
        // Not owning: the test's own Ref keeps the bundle alive, and it is declared before the
        // resolver, so it outlives it.
        engine::AssetBundle* bundle = nullptr;
        // Looks the name up as a sprite and hands it over only if the query accepts it. Otherwise
        // it fills in the problem and returns an empty reference.
        engine::Ref<engine::Object> resolve(std::string_view name, const engine::AssetQuery& query,
                                            std::string& problem) override {
            engine::Ref<engine::Object> sprite = bundle->loadAsset<engine::Sprite>(name);
            if (sprite && query.accepts(*sprite)) return sprite;
            problem = "not a sprite of the bundle";
            return {};
        }
    } assets;
    assets.bundle = bundle.get();
    const std::string written = engine::writeTemplate(*ui);
    // The brace and line break show that the sprite is written as an object over several lines,
    // not as a bare string.
    EXPECT_NE(written.find("\"pressedSprite\": {\n"), std::string::npos);
    // The text only refers to the sprite, so reading it needs the resolver to turn that reference
    // back into an object.
    auto again = engine::readTemplate(written, {.fileName = "again", .assets = &assets});
    ASSERT_TRUE(again);
    // Comparing text with text covers every written field at once, but a field the writer leaves
    // out would be missing from both sides. The searches for single names below guard against
    // that.
    EXPECT_EQ(engine::writeTemplate(*again), written);
    EXPECT_NE(written.find("\"selectOnRight\""), std::string::npos);
    EXPECT_NE(written.find("\"showMaskGraphic\": false"), std::string::npos);
}

TEST_F(UiTemplateTest, TheDemosLoginButtonSizesItsLogoToTheSpritesPixels) {
    // Loads straight from the demo's folder, with no bundle built, so the demo's own data is what
    // is tested here.
    engine::AssetFolder demo(fs::path(LFRAME_DATA_DIR) / "BundleData");
    auto root = demo.loadAsset<engine::SceneObject>("ui/Login", {".template"});
    ASSERT_TRUE(root);
    auto login = engine::instantiate(*root);
    auto& logo = login->findChild("Logo")->getComponent<engine::Image>()->rectTransform();
    // The anchors are spread apart on purpose: the size then depends on the parent, and taking the
    // sprite's size has to bring them together. The press must leave anchorMax at (0.25, 0.5), the
    // value of anchorMin.
    logo.setAnchorMin({0.25f, 0.5f});
    logo.setAnchorMax({0.75f, 1.0f});
    // An offset other than zero, so that a resize which also reset the position would be noticed.
    logo.setAnchoredPosition({3, 4});
    login->findChild("LoginButton")->getComponent<engine::Button>()->press();
    EXPECT_EQ(logo.anchorMax(), logo.anchorMin());
    EXPECT_EQ(logo.rect().size(), glm::vec2(32, 16));  // common/Logo.png
    EXPECT_EQ(logo.anchoredPosition(), glm::vec2(3, 4));
    // Neither count can be negative, so a sum of zero means no warning and no error was logged.
    EXPECT_EQ(log_.count(engine::LogType::Warning) + log_.count(engine::LogType::Error), 0);

    // Without a sprite there is no size to take.
    auto* plain = login->findChild("Backdrop")->getComponent<engine::Image>();
    plain->setSprite({});
    // Read after the sprite is cleared, so that only a change made by setNativeSize can fail the
    // comparison.
    const glm::vec2 before = plain->rectTransform().sizeDelta();
    plain->setNativeSize();
    EXPECT_EQ(plain->rectTransform().sizeDelta(), before);
}

}  // namespace
}  // namespace lframe::test
