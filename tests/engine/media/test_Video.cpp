// Video clips probed from a real file; players prepared on a worker, timed on the manual clock,
// with pictures decoded at the current time.
#include <gtest/gtest.h>

#include "MediaFiles.h"
#include "engine/frame/WorkerPool.h"
#include "engine/media/video/VideoClip.h"
#include "engine/media/video/VideoDecoder.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::VideoPlayer;

enum class Hue { Red, Green, Blue, Other };

// Judges a picture by its centre pixel alone. A channel passes within 24 of its target, so 231 to
// 255 counts as full and 0 to 24 as none; a mix such as yellow gives Other.
Hue hueOf(const engine::VideoFrame& frame) {
    const auto p = frame.pixel(frame.width / 2, frame.height / 2);
    auto near = [](int v, int want) { return std::abs(v - want) <= 24; };
    if (near(p[0], 255) && near(p[1], 0) && near(p[2], 0)) return Hue::Red;
    if (near(p[0], 0) && near(p[1], 255) && near(p[2], 0)) return Hue::Green;
    if (near(p[0], 0) && near(p[1], 0) && near(p[2], 255)) return Hue::Blue;
    return Hue::Other;
}

class VideoTest : public lframe::test::EngineFixture {
protected:
    VideoTest() : path_(lframe::test::makeColourVideo(root_)) {}

    // A frame in which the workers' results have arrived.
    void settle(double seconds = 0.1) {
        // Waiting comes first: the worker has then finished, and the step after it is the frame
        // that delivers the result.
        engine_->workers().waitIdle();
        step(seconds);
    }
    // Asks for the picture at the current play time and delivers it with a frame of zero seconds,
    // so looking at the colour does not move the clock the tests count on.
    Hue hueNow() {
        auto request = player_.requestFrame();
        settle(0.0);
        EXPECT_TRUE(request->succeeded());
        return hueOf(request->frame());
    }

    std::filesystem::path path_;
    // Declared before player_, because members are initialised in order and player_ refers to a
    // component of this object.
    engine::Ref<engine::SceneObject> object_ = engine::SceneObject::create("Screen");
    VideoPlayer& player_ = *object_->addComponent<VideoPlayer>();
    int prepared_ = 0;
    int ended_ = 0;
};

TEST_F(VideoTest, AClipTellsFramesRateAndLengthFromTheFile) {
    auto clip = engine::VideoClip::open(path_);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "colours");
    EXPECT_EQ(clip->frameCount(), 30u);
    EXPECT_DOUBLE_EQ(clip->frameRate(), 10.0);
    EXPECT_DOUBLE_EQ(clip->length(), 3.0);
    EXPECT_EQ(clip->width(), 64);
    EXPECT_EQ(clip->height(), 48);

    lframe::test::writeText(root_ / "fake.mp4", "not a video");
    EXPECT_FALSE(engine::VideoClip::open(root_ / "fake.mp4"));
    EXPECT_FALSE(engine::VideoClip::open(root_ / "missing.mp4"));
    EXPECT_TRUE(log_.containsFragment(
        engine::LogType::Error, "VideoClip: cannot open " + (root_ / "missing.mp4").string()));
}

TEST_F(VideoTest, TheDecoderGivesEachSecondsColourInOrderAndAfterJumps) {
    std::string error;
    auto decoder = engine::VideoDecoder::open(path_, error);
    ASSERT_TRUE(decoder) << error;
    engine::VideoFrame frame;
    // At 10 frames a second each colour fills ten frames: 0 to 9 red, 10 to 19 green, 20 to 29
    // blue. The order forces jumps back (29 to 3, 25 to 19), and 99 lies past the end, so it gives
    // the last frame, 29.
    const std::pair<std::int64_t, Hue> cases[] = {
        {0, Hue::Red}, {5, Hue::Red},   {12, Hue::Green}, {29, Hue::Blue},
        {3, Hue::Red}, {25, Hue::Blue}, {19, Hue::Green}, {99, Hue::Blue}};
    for (const auto& [index, hue] : cases) {
        ASSERT_TRUE(decoder->decode(index, frame, error)) << index << " " << error;
        EXPECT_EQ(frame.index, std::min<std::int64_t>(index, 29));
        EXPECT_EQ(hueOf(frame), hue) << index;
        EXPECT_EQ(frame.rgba.size(), 64u * 48u * 4u);
    }
}

TEST_F(VideoTest, PrepareCompletesOnALaterFrameAndPlayTimeFollowsUnscaledTime) {
    player_.url = path_.string();
    player_.prepareCompleted.add([this](VideoPlayer& p) {
        ++prepared_;
        p.play();
    });
    player_.prepare();
    // The worker is done here, yet nothing shows until a frame runs; the callback arrives in the
    // step, not on the worker.
    engine_->workers().waitIdle();
    EXPECT_FALSE(player_.isPrepared());
    EXPECT_EQ(prepared_, 0);
    settle(0.1);
    EXPECT_EQ(prepared_, 1);
    EXPECT_TRUE(player_.isPrepared());
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_EQ(player_.frameCount(), 30u);
    EXPECT_DOUBLE_EQ(player_.length(), 3.0);
    // The frame that completes the preparation adds nothing to play time, although it lasted 0.1
    // s.
    EXPECT_DOUBLE_EQ(player_.time(), 0.0);
    EXPECT_EQ(hueNow(), Hue::Red);

    // With scaled time stopped, six steps of 0.25 s still play 1.5 s, which is frame 15 at 10
    // frames a second.
    engine_->setTimeScale(0.0f);
    step(0.25, 6);
    EXPECT_NEAR(player_.time(), 1.5, 1e-9);
    EXPECT_EQ(player_.frame(), 15);
    EXPECT_EQ(hueNow(), Hue::Green);
    ASSERT_TRUE(player_.texture());
    EXPECT_EQ(player_.texture()->index, 15);
    // Four more steps reach 2.5 s, frame 25, and the two steps after the pause leave it there.
    step(0.25, 4);
    EXPECT_EQ(hueNow(), Hue::Blue);
    player_.pause();
    step(0.25, 2);
    EXPECT_NEAR(player_.time(), 2.5, 1e-9);
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_TRUE(player_.isPrepared());
    EXPECT_EQ(prepared_, 1);
}

TEST_F(VideoTest, TheEndIsReachedOnceWithoutLoopAndEveryRoundWithLoop) {
    player_.url = path_.string();
    player_.loopPointReached.add([this](VideoPlayer&) { ++ended_; });
    player_.play();  // prepares first
    settle(0.1);
    ASSERT_TRUE(player_.isPlaying());
    // 11 steps make 2.75 s, one step short of the 3 s length.
    step(0.25, 11);
    EXPECT_EQ(ended_, 0);
    step(0.25);  // 3 s of play
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_TRUE(player_.isPrepared());
    // The player stays prepared on its last picture, and further steps do not raise the event
    // again.
    EXPECT_EQ(player_.frame(), 29);
    step(0.25, 4);
    EXPECT_EQ(ended_, 1);

    player_.isLooping = true;
    player_.play();  // from the start again
    // 26 steps make 6.5 s: two full rounds of 3 s, which raise ended_ from 1 to 3, and 0.5 s of
    // the third.
    step(0.25, 26);
    EXPECT_EQ(ended_, 3);
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_NEAR(player_.time(), 0.5, 1e-9);
}

TEST_F(VideoTest, StopRewindsUnpreparesAndCancelsAPendingPrepare) {
    player_.clip = engine::VideoClip::open(path_);
    player_.prepareCompleted.add([this](VideoPlayer&) { ++prepared_; });
    EXPECT_EQ(player_.frameCount(), 30u);  // known from the clip before preparing
    // Stopped before any frame could deliver the result, so settling later must not raise
    // prepareCompleted.
    player_.prepare();
    player_.stop();
    settle(0.1);
    EXPECT_EQ(prepared_, 0);
    EXPECT_FALSE(player_.isPrepared());

    player_.play();
    settle(0.1);
    step(0.25, 4);
    EXPECT_NEAR(player_.time(), 1.0, 1e-9);
    player_.stop();
    EXPECT_FALSE(player_.isPrepared());
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_DOUBLE_EQ(player_.time(), 0.0);
    // Frame -1 means no picture: after the stop a request fails at once, with no frame needed.
    EXPECT_EQ(player_.frame(), -1);
    EXPECT_FALSE(player_.requestFrame()->succeeded());
    EXPECT_EQ(prepared_, 1);
}

TEST_F(VideoTest, AFileThatCannotBeOpenedRaisesAnErrorAndNeverCompletes) {
    std::string reason;
    player_.url = (root_ / "missing.mp4").string();
    player_.prepareCompleted.add([this](VideoPlayer&) { ++prepared_; });
    player_.errorReceived.add([&](VideoPlayer&, const std::string& why) { reason = why; });
    player_.play();
    settle(0.1);
    step(0.1, 3);
    EXPECT_EQ(prepared_, 0);
    EXPECT_FALSE(player_.isPrepared());
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_NE(reason.find("missing.mp4"), std::string::npos) << reason;
    EXPECT_TRUE(
        log_.containsFragment(engine::LogType::Error, "VideoPlayer: cannot prepare Screen"));

    // With neither clip nor url there is nothing for a worker to try, so the error comes from
    // within prepare itself.
    player_.url.clear();
    player_.prepare();
    EXPECT_EQ(reason, "no clip or url");
}

TEST_F(VideoTest, PlayOnAwakePlaysASetUpPlayerWhenItsObjectIsActivatedAndDeactivationStopsIt) {
    auto screen = engine::SceneObject::create("Intro");
    // Inactive before the component is added, so the player first wakes with its url already set;
    // nothing here calls play.
    screen->setActive(false);
    auto& player = *screen->addComponent<VideoPlayer>();
    player.url = path_.string();
    screen->setActive(true);
    settle(0.1);
    EXPECT_TRUE(player.isPlaying());
    screen->setActive(false);
    EXPECT_FALSE(player.isPrepared());
}

TEST_F(VideoTest, DestroyingAPlayerWhilePreparingDropsTheResult) {
    player_.url = path_.string();
    player_.prepareCompleted.add([this](VideoPlayer&) { ++prepared_; });
    player_.prepare();
    // player_ belongs to the destroyed object, so only prepared_ is read from here on.
    engine::destroyImmediate(*object_);
    settle(0.1);
    settle(0.1);
    EXPECT_EQ(prepared_, 0);
}

}  // namespace
}  // namespace lframe::test
