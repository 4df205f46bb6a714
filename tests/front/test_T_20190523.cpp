// The intro video screen on the packaged intro video: preparation, the services' start, the
// progress bar, the survey button's moment, the end, skip and survey.
#include "front/T_20190523.h"

#include <gtest/gtest.h>

#include "RecordingAnalytics.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/services/Social.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

const std::string kIntroVideo = std::string(LFRAME_DATA_DIR) + "/Video/Intro.mp4";

class IntroScreenTest : public EngineFixture {
protected:
    // Only wires the objects together. The screen acts on its first frame, so its fields can still
    // be filled in after addComponent. The URL is a parameter so that a derived fixture can run
    // the same screen on a video that does not exist.
    explicit IntroScreenTest(const std::string& url = kIntroVideo) {
        auto video = engine::SceneObject::create("Video");
        player_ = video->addComponent<engine::VideoPlayer>().get();
        // Keeps the player from starting by itself; playback has to come from the screen once
        // preparation is done.
        player_->playOnAwake = false;
        player_->url = url;
        bar_ = engine::SceneObject::create("Bar")->addComponent<engine::Image>().get();
        survey_ = engine::SceneObject::create("Survey").get();
        notice_ = engine::SceneObject::create("Notice").get();
        auto& screen = *engine::SceneObject::create("Intro")->addComponent<front::T_20190523>();
        screen.SurveyUrl = "https://example.org/survey";
        screen.videoPlayer = player_;
        screen.VideoProgress = bar_;
        screen.SurveyButton = survey_;
        screen.Notice = notice_;
        screen_ = &screen;
    }

    /// One frame of a quarter second, after the workers (the video's preparation) are done.
    void frame() {
        // Without this wait the frame in which the video turns out to be prepared would depend on
        // the worker threads. With it, preparation asked for in one frame is finished before the
        // next.
        engine_->workers().waitIdle();
        step(0.25);
    }
    // True as soon as one trace of either service appears. The tests use it negated, where it
    // means that none of the three traces exists.
    [[nodiscard]] bool servicesStarted() const {
        return analytics_->starts > 0 || engine::Social::service().isInitialized() ||
               !engine_->keptAliveScene().rootObjects().empty();
    }

    // A member initialiser, so the recording service is in place before the constructor body
    // creates the screen.
    std::shared_ptr<RecordingAnalytics> analytics_ = RecordingAnalytics::install();
    engine::VideoPlayer* player_ = nullptr;
    engine::Image* bar_ = nullptr;
    engine::SceneObject* survey_ = nullptr;
    engine::SceneObject* notice_ = nullptr;
    front::T_20190523* screen_ = nullptr;
};

TEST_F(IntroScreenTest, PlaysTheIntroThroughTheSurveyMomentToItsEnd) {
    frame();  // first frame: hides, asks for preparation
    EXPECT_FALSE(survey_->activeSelf());
    EXPECT_FALSE(notice_->activeSelf());
    EXPECT_FALSE(servicesStarted());
    frame();  // prepared: plays and starts both services
    ASSERT_TRUE(log_.contains(engine::LogType::Log, "OnVideoPrepareCompleted"));
    EXPECT_TRUE(player_->isPlaying());
    ASSERT_EQ(engine_->keptAliveScene().rootObjects().size(), 1u);
    // The services' effects are checked after one more frame; the frame before only had to leave
    // one kept-alive object behind.
    frame();
    EXPECT_EQ(analytics_->starts, 1);
    EXPECT_TRUE(engine::Social::service().isInitialized());

    bool sawTheMoment = false;
    // The button must still be hidden at exactly 55 seconds and appear in the frame after, at
    // 55.25. Steps of 0.25 are exact in binary, so the comparison with 55.0 is reliable;
    // sawTheMoment proves that the boundary itself was visited and not jumped over.
    while (player_->time() <= 55.0) {
        ASSERT_FALSE(survey_->activeSelf()) << player_->time();
        // The bar shows played time over the clip's 60 seconds, for example 0.5 at 30 seconds.
        EXPECT_FLOAT_EQ(bar_->fillAmount(), static_cast<float>(player_->time() / 60.0));
        sawTheMoment = sawTheMoment || player_->time() == 55.0;
        frame();
    }
    EXPECT_TRUE(sawTheMoment);
    EXPECT_TRUE(survey_->activeSelf());

    // About 19 frames remain from 55.25 to 60 seconds. The limit of 40 turns a video that never
    // ends into a failed check instead of an endless loop.
    for (int i = 0; i < 40 && !notice_->activeSelf(); ++i) frame();
    EXPECT_TRUE(notice_->activeSelf());
    EXPECT_FALSE(player_->sceneObject().activeSelf());
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(analytics_->events, std::vector<std::string>{"af_ideoComplete"});
    EXPECT_TRUE(analytics_->timed);
}

TEST_F(IntroScreenTest, SkipStopsTheVideoInAnyStateAndReportsEveryPress) {
    frame();
    screen_->SkipVideo();  // still preparing
    screen_->SkipVideo();
    EXPECT_TRUE(notice_->activeSelf());
    EXPECT_FALSE(player_->sceneObject().activeSelf());
    EXPECT_EQ(analytics_->events, std::vector<std::string>(2, "af_SKipVideo"));
    // Gives a preparation that was still under way several frames in which it could wrongly
    // complete and start the services.
    for (int i = 0; i < 4; ++i) frame();
    // The preparation never completed: neither service was started.
    EXPECT_FALSE(log_.contains(engine::LogType::Log, "OnVideoPrepareCompleted"));
    EXPECT_FALSE(servicesStarted());
}

TEST_F(IntroScreenTest, TheSurveyButtonOpensThePageAndThenReports) {
    frame();
    screen_->GotoSurveyUrl();
    EXPECT_EQ(engine::Application::openedURLs(),
              std::vector<std::string>{"https://example.org/survey"});
    EXPECT_EQ(analytics_->events, std::vector<std::string>{"af_GotoSurvey"});
    // One page was already open when the event was reported, which fixes the order: open first,
    // report second.
    EXPECT_EQ(analytics_->urlsOpenedBefore, std::vector<std::size_t>{1});
}

// TEST_F builds its fixture without arguments, so passing another URL takes a class of its own.
class IntroWithoutVideoTest : public IntroScreenTest {
protected:
    IntroWithoutVideoTest() : IntroScreenTest("Video/Missing.mp4") {}
};

TEST_F(IntroWithoutVideoTest, AVideoThatNeverGetsReadyLeavesTheServicesUnstarted) {
    // With a playable video the services are up by the third frame, so four frames are enough to
    // show that they stay down.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "Missing.mp4"));
    EXPECT_FALSE(servicesStarted());
    EXPECT_FALSE(notice_->activeSelf());
    EXPECT_FALSE(survey_->activeSelf());
}

}  // namespace
}  // namespace lframe::test
