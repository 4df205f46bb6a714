// Setting an image's sprite by asset name: at once from a loaded bundle, else by a load.
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Image.h"
#include "resources/LFrameExtension_Sprite.h"

namespace lframe::test {
namespace {

// Both images lie under ui/, so one bundle holds them and loading either makes the other available
// as well.
class DoSetSpriteTest : public ResourceFixture {
protected:
    DoSetSpriteTest() {
        AddImage("ui/Icon");
        AddImage("ui/Coin");
        StartWithBundles();
        image_ = engine::SceneObject::create("Icon")->addComponent<engine::Image>();
    }

    engine::Ref<engine::Image> image_;
};

TEST_F(DoSetSpriteTest, ASpriteNotLoadedYetIsSetByALoadAndLeavesTheImageSwitchAlone) {
    image_->setEnabled(false);
    LFrameExtension::DoSetSprite(image_, "ui/Icon");
    // Nothing is loaded yet, so the call can only start a load; the image stays empty until later
    // frames finish it.
    EXPECT_FALSE(image_->sprite());
    RunUntil([&] { return static_cast<bool>(image_->sprite()); });
    ASSERT_TRUE(image_->sprite());
    // The load path sets the sprite without touching the switch, unlike the direct path in the
    // next test.
    EXPECT_FALSE(image_->enabled());
    engine::Ref<engine::Sprite> icon;
    ASSERT_TRUE(Resource().GetAsset("ui/Icon", icon));
    EXPECT_EQ(image_->sprite().get(), icon.get());
}

TEST_F(DoSetSpriteTest, ALoadedSpriteIsSetAtOnceAndSwitchesOnAnEmptyDisabledImage) {
    auto request = Resource().LoadAssetAsync("ui/Icon");
    RunUntil([&] { return request->IsDone(); });
    struct Case {
        bool hadSprite;
        bool enabled;
        bool enabledAfter;
    };
    // Only an image that had no sprite is switched on. The middle case already shows Icon and is
    // disabled, so it takes Coin and stays disabled.
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(c.hadSprite);
        image_->setSprite(c.hadSprite ? request->LoadAsset<engine::Sprite>() : nullptr);
        image_->setEnabled(c.enabled);
        LFrameExtension::DoSetSprite(image_, "ui/Coin");  // same bundle: loaded too
        ASSERT_TRUE(image_->sprite());
        EXPECT_EQ(image_->sprite()->assetName(), "ui/Coin");
        EXPECT_EQ(image_->enabled(), c.enabledAfter);
    }
}

TEST_F(DoSetSpriteTest, NoNameClearsAndDisablesAndAbsentImagesAreSkipped) {
    // An empty string and an absent name must both act as no name.
    for (const std::optional<std::string>& name :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        // Each round first gives the image a sprite and switches it on, so that the clearing and
        // the disabling both show.
        image_->setEnabled(true);
        LFrameExtension::DoSetSprite(image_, "ui/Icon");
        RunUntil([&] { return static_cast<bool>(image_->sprite()); });
        LFrameExtension::DoSetSprite(image_, name);
        EXPECT_FALSE(image_->sprite());
        EXPECT_FALSE(image_->enabled());
    }
    LFrameExtension::DoSetSprite({}, "ui/Icon");

    // The image goes while its sprite loads; a sprite that is not there leaves the image's own.
    auto gone = engine::SceneObject::create("Gone")->addComponent<engine::Image>();
    Resource().ReleaseAsset("ui/Icon");
    LFrameExtension::DoSetSprite(gone, "ui/Icon");
    // Destroyed before another frame runs, so the pending load has to cope with an image that is
    // gone.
    engine::destroy(gone->sceneObject());
    image_->setSprite(nullptr);
    LFrameExtension::DoSetSprite(image_, "ui/Icon");
    RunUntil([&] { return static_cast<bool>(image_->sprite()); });
    const engine::Sprite* icon = image_->sprite().get();
    ASSERT_NE(icon, nullptr);
    LFrameExtension::DoSetSprite(image_, "ui/Missing");
    // The failure sets nothing that could be waited for, so a few frames pass to show that the old
    // sprite stays.
    for (int i = 0; i < 5; ++i) RunFrame();
    EXPECT_EQ(image_->sprite().get(), icon);
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "bundleName not found ui/Missing"));
}

}  // namespace
}  // namespace lframe::test
