/*
 * Plays an intro video and leads from it to a notice and a survey link. onStart subscribes to the
 * player and asks it to prepare; the prepared notification starts playback and the two SDKs, and
 * onUpdate then drives the progress bar and reveals the survey button. Playing to the end and
 * skipping both go through StopVideo and differ only in the event they report.
 */
#include "front/T_20190523.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "front/SocialSDK.h"
#include "front/TrackerInAppEvents.h"
#include "front/TrackerSDK.h"
#include "tools/LFrameExtension_SceneObject.h"
#include "tools/LTool.h"

namespace front {

ENGINE_COMPONENT(T_20190523) {
    type.field("SurveyUrl", &T_20190523::SurveyUrl)
        .field("videoPlayer", &T_20190523::videoPlayer)
        .field("VideoProgress", &T_20190523::VideoProgress)
        .field("SurveyButton", &T_20190523::SurveyButton)
        .field("Notice", &T_20190523::Notice)
        .field("skipSecond", &T_20190523::skipSecond)
        .operation("SkipVideo", &T_20190523::SkipVideo)
        .operation("GotoSurveyUrl", &T_20190523::GotoSurveyUrl);
}

using lframe::LFrameExtension::DoSetActive;

void T_20190523::onStart() {
    DoSetActive(SurveyButton, false);
    DoSetActive(Notice, false);
    engine::VideoPlayer* player = videoPlayer.get();
    if (player == nullptr) return;
    // The player may outlive the screen: the handle makes a late notification a no-op.
    engine::Ref<T_20190523> self(this);
    // Both handlers are added before prepare() is called, so a completion that comes at once still
    // finds its listener.
    player->loopPointReached.add([self](engine::VideoPlayer& source) {
        if (T_20190523* screen = self.get()) screen->OnVideoReached(source);
    });
    player->prepareCompleted.add([self](engine::VideoPlayer& source) {
        if (T_20190523* screen = self.get()) screen->OnVideoPrepareCompleted(source);
    });
    player->prepare();
}

void T_20190523::onUpdate() {
    engine::VideoPlayer* player = videoPlayer.get();
    if (player == nullptr || !player->isPlaying() || !player->isPrepared()) return;
    const double rate = player->frameRate();
    // Length in seconds comes from the frame count: 1800 frames at 30 per second give 60 s, so a
    // play time of 15 s fills a quarter of the bar. The rate is tested first to avoid dividing by
    // zero here.
    const double length = rate != 0.0 ? static_cast<double>(player->frameCount()) / rate : 0.0;
    const double time = player->time();
    if (engine::Image* bar = VideoProgress.get())
        bar->setFillAmount(static_cast<float>(lframe::LTool::DIVIDE(time, length)));
    // The comparison is strict, so at exactly skipSecond the button is still hidden. Nothing in
    // this class hides it again afterwards.
    if (time > static_cast<double>(skipSecond)) DoSetActive(SurveyButton, true);
}

// Playback starts here rather than in onStart, since the player has to be prepared first.
void T_20190523::OnVideoPrepareCompleted(engine::VideoPlayer& source) {
    engine::Log::info("OnVideoPrepareCompleted");
    source.play();
    TrackerSDK::InitSDK();
    SocialSDK::InitSDK();
}

void T_20190523::OnVideoReached(engine::VideoPlayer&) {
    StopVideo();
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_VideoComplete);
}

void T_20190523::SkipVideo() {
    StopVideo();
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_SKipVideo);
}

void T_20190523::GotoSurveyUrl() {
    engine::Application::openURL(SurveyUrl);
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_GotoSurvey);
}

// The notice is shown even when no player is set, so a skip still moves the screen on.
void T_20190523::StopVideo() {
    if (engine::VideoPlayer* player = videoPlayer.get()) {
        player->stop();
        player->sceneObject().setActive(false);
    }
    DoSetActive(Notice, true);
}

}  // namespace front
