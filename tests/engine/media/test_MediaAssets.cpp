// Sound clips, animation clips and controllers as bundle assets, with references across
// bundles, and what a damaged one gives.
#include <filesystem>

#include <gtest/gtest.h>

#include "MediaFiles.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "engine/media/audio/AudioClip.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::writeText;

// Builds real bundles from a small asset tree and checks what loading them gives back. The fixture
// writes a sound, a broken sound, two animation clips, a controller and an override controller
// into three folders, and building turns each folder into a bundle of the same name ending in .b.
// Tests open those bundles and load assets by their path without extension. The controllers refer
// to clips in another folder, so loading from hero must reach into moves.
class MediaAssetsTest : public lframe::test::EngineFixture {
protected:
    MediaAssetsTest() {
        fs::create_directories(assets_ / "sound");
        // The tone is made under root_ and then moved; both paths are in the same temporary
        // folder, and the target folder must exist before the rename.
        fs::rename(lframe::test::makeTone(root_, "Beep.ogg", 0.25, 22050, 1),
                   assets_ / "sound" / "Beep.ogg");
        writeText(assets_ / "sound" / "Broken.wav", "RIFF, but not a sound");
        writeText(assets_ / "moves" / "Run.anim",
                  R"({"name": "Run", "loop": true, "length": 0.8,
                      "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [0.8, 2]]}]})");
        writeText(assets_ / "moves" / "Limp.anim", R"({"name": "Limp", "length": 1.2})");
        writeText(
            assets_ / "hero" / "Hero.controller",
            R"({"name": "Hero", "clips": [{"asset": "moves/Run"}, {"name": "Idle", "length": 2}],
                      "layers": [{"name": "Base Layer", "defaultState": "Idle",
                                  "states": [{"name": "Idle", "motion": "Idle"},
                                             {"name": "Run", "motion": "Run"}]}]})");
        writeText(assets_ / "hero" / "Wounded.overridecontroller",
                  R"({"name": "Wounded", "base": {"asset": "hero/Hero"},
                      "overrides": [{"original": "Run", "clip": {"asset": "moves/Limp"}}]})");
        // The broken sound does not fail the build; it shows up as an error when the asset is
        // loaded.
        const auto report = engine::buildBundles({assets_, out_, {}});
        EXPECT_TRUE(report.ok()) << report.error();
    }
    engine::Ref<engine::AssetBundle> Open(const std::string& name) const {
        return engine::AssetBundle::open(out_ / "Bundle" / name);
    }

    fs::path assets_ = root_.path() / "assets";
    fs::path out_ = root_.path() / "out";
};

TEST_F(MediaAssetsTest, ClipsAndControllersLoadWithTheirReferencesAcrossBundles) {
    auto sound = Open("sound.b");
    auto moves = Open("moves.b");
    auto hero = Open("hero.b");
    ASSERT_TRUE(sound && moves && hero);
    // The Idle clip is written inside the controller, so only Run counts as a reference.
    EXPECT_EQ(hero->references("hero/Hero"), (std::vector<std::string>{"moves/Run"}));

    auto beep = sound->loadAsset<engine::AudioClipAsset>("sound/Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->value()->channels(), 1);
    EXPECT_NEAR(beep->value()->length(), 0.25, 0.01);

    auto controller = hero->loadAsset<engine::AnimatorControllerAsset>("hero/Hero");
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->value()->findClip("Run"));
    // The same object, not an equal copy: the controller shares the clip that the moves bundle
    // hands out.
    EXPECT_EQ(controller->value()->findClip("Run"),
              moves->loadAsset<engine::AnimationClipAsset>("moves/Run")->value());
    // Asking for the wrong asset type gives an empty result, though the path exists.
    EXPECT_FALSE(hero->loadAsset<engine::AnimatorOverrideControllerAsset>("hero/Hero"));

    auto wounded = hero->loadAsset<engine::AnimatorOverrideControllerAsset>("hero/Wounded");
    ASSERT_TRUE(wounded);
    EXPECT_EQ(wounded->value()->runtimeAnimatorController(), controller->value());
    ASSERT_TRUE(wounded->value()->getOverride("Run"));
    EXPECT_EQ(wounded->value()->getOverride("Run")->name(), "Limp");

    // A clip outlives the bundle it came from while something holds it.
    std::shared_ptr<engine::AudioClip> held = beep->value();
    sound->unload(true);
    // The unload empties the asset handle, while the shared pointer taken from it still owns the
    // clip.
    EXPECT_FALSE(beep);
    EXPECT_NEAR(held->length(), 0.25, 0.01);
}

TEST_F(MediaAssetsTest, ADamagedSoundIsAbsentAndSaysWhy) {
    auto sound = Open("sound.b");
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->loadAsset<engine::AudioClipAsset>("sound/Broken"));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "sound/Broken"));
    // One damaged asset leaves the others in its bundle loadable.
    EXPECT_TRUE(sound->loadAsset<engine::AudioClipAsset>("sound/Beep"));
}

}  // namespace
}  // namespace lframe::test
