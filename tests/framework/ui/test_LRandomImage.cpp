// Sprite choice on an image: by index, by name, at random before the first frame, and the cases
// that change nothing.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Sprite.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"
#include "ui/LRandomImage.h"

namespace lframe::test {
namespace {

// Puts a chooser and an image on one scene object, asks the chooser for a sprite and reads the
// image back to see what it took. The fixture owns five sprites and the chooser's entries point at
// them, so a test can compare addresses with sprites_ by position. Calls with an argument are
// checked by exact result, the random call by the set of sprites it reaches.
class LRandomImageTest : public EngineFixture {
protected:
    LRandomImageTest() {
        for (const char* name : {"red", "green", "blue", "gold", "jade"})
            sprites_.push_back(
                std::make_unique<engine::Sprite>(name, nullptr, engine::Rect{0, 0, 8, 8}));
    }
    // Entry i holds sprites_[i] under its asset name, so index 4 and "jade" mean the same sprite.
    // The local handle ends here; the returned reference and *image rely on the scene keeping the
    // object.
    LRandomImage& MakeChooser(engine::Image** image) {
        auto object = engine::SceneObject::create("Gem");
        *image = object->addComponent<engine::Image>().get();
        auto& chooser = *object->addComponent<LRandomImage>();
        for (const auto& s : sprites_) chooser.mImages.push_back({s.get(), s->assetName()});
        return chooser;
    }
    std::vector<std::unique_ptr<engine::Sprite>> sprites_;
};

TEST_F(LRandomImageTest, AnIndexOrANameShowsItsEntryAndMissesChangeNothing) {
    engine::Image* image = nullptr;
    LRandomImage& chooser = MakeChooser(&image);
    EXPECT_TRUE(chooser.IsValid());
    chooser.ShowSprite(2);
    EXPECT_EQ(image->sprite().get(), sprites_[2].get());
    chooser.ShowSprite(5);  // 5 entries: out of range
    chooser.ShowSprite(-1);
    chooser.ShowSprite("Blue");  // names are exact
    EXPECT_EQ(image->sprite().get(), sprites_[2].get());
    chooser.ShowSprite("jade");
    EXPECT_EQ(image->sprite().get(), sprites_[4].get());
}

TEST_F(LRandomImageTest, RandomSelectShowsSomeEntryBeforeTheFirstFrameAndReachesThemAll) {
    engine::Image* image = nullptr;
    LRandomImage& chooser = MakeChooser(&image);
    chooser.RandomSelect = true;
    // Setting the flag does not choose by itself: the image is still without a sprite until step()
    // runs.
    EXPECT_FALSE(image->sprite());
    step();
    ASSERT_TRUE(image->sprite());

    // With five equally likely entries, the chance that 200 draws miss one is about 5 * 0.8^200,
    // or 2e-19, so the check on the full set does not fail by bad luck.
    std::set<const engine::Sprite*> seen;
    for (int i = 0; i < 200; ++i) {
        chooser.ShowSprite();
        seen.insert(image->sprite().get());
    }
    EXPECT_EQ(seen.size(), sprites_.size());
}

TEST_F(LRandomImageTest, WithoutAnImageOrEntriesNothingIsValid) {
    auto bare = engine::SceneObject::create("Bare");
    auto& noImage = *bare->addComponent<LRandomImage>();
    noImage.mImages.push_back({sprites_[0].get(), "red"});
    EXPECT_FALSE(noImage.IsValid());
    noImage.ShowSprite(0);  // no image to touch

    engine::Image* image = nullptr;
    LRandomImage& chooser = MakeChooser(&image);
    // This chooser has its image but no entries, the other half of what IsValid asks for. A random
    // choice from nothing must leave the sprite unset.
    chooser.mImages.clear();
    EXPECT_FALSE(chooser.IsValid());
    chooser.ShowSprite();
    EXPECT_FALSE(image->sprite());
    // an image added later is found then
    bare->addComponent<engine::Image>();
    EXPECT_TRUE(noImage.IsValid());
}

}  // namespace
}  // namespace lframe::test
