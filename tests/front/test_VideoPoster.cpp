// The intro's poster on the packaged intro video: it stays until the video has a picture and has
// played past its hold, then fades out and goes; without a video it stays.
#include "front/VideoPoster.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class VideoPosterTest : public EngineFixture {
protected:
    void build(const std::string& url) {
        auto video = engine::SceneObject::create("Video");
        player_ = video->addComponent<engine::VideoPlayer>().get();
        player_->playOnAwake = false;
        player_->url = url;
        player_->play();  // prepares first
        poster_ = engine::SceneObject::create("Poster").get();
        group_ = poster_->addComponent<engine::CanvasGroup>().get();
        auto& poster = *poster_->addComponent<front::VideoPoster>();
        poster.videoPlayer = player_;
        poster.holdSeconds = 1.0f;
        poster.fadeSeconds = 0.5f;
    }
    /// A frame of 0.1 s, with the video's picture asked for as a host that draws it would.
    void frame() {
        if (player_->isPrepared()) player_->requestFrame();
        engine_->workers().waitIdle();
        step(0.1);
    }

    engine::VideoPlayer* player_ = nullptr;
    engine::SceneObject* poster_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
};

TEST_F(VideoPosterTest, StaysUntilTheVideoIsPastItsHoldThenFadesOutAndGoes) {
    build(std::string(LFRAME_DATA_DIR) + "/Video/Intro.mp4");
    std::vector<float> fading;
    for (int i = 0; i < 60 && poster_->activeSelf(); ++i) {
        frame();
        if (!poster_->activeSelf()) break;
        if (player_->time() < 1.0) {
            EXPECT_FLOAT_EQ(group_->alpha(), 1.0f) << player_->time();
        } else {
            ASSERT_NE(player_->texture(), nullptr);
            fading.push_back(group_->alpha());
        }
    }
    EXPECT_FALSE(poster_->activeSelf());
    // Half a second of fading, a tenth at a time; the fifth step hides it.
    ASSERT_EQ(fading.size(), 4u);
    for (std::size_t i = 0; i < fading.size(); ++i)
        EXPECT_NEAR(fading[i], 0.8f - 0.2f * static_cast<float>(i), 1e-4f);
}

TEST_F(VideoPosterTest, StaysForGoodWhenTheVideoNeverGetsAPicture) {
    build("Video/Missing.mp4");
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "Missing.mp4"));
    EXPECT_TRUE(poster_->activeSelf());
    EXPECT_FLOAT_EQ(group_->alpha(), 1.0f);
}

}  // namespace
}  // namespace lframe::test
