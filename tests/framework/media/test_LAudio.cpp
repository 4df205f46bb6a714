// The audio module and players on the demo's real sound clips, loaded from its bundles.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/PointerEventData.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioClip.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/audio/AudioSystem.h"
#include "media/LAudio.h"
#include "media/LAudioPlayer.h"
#include "resources/LResource.h"

namespace lframe::test {
namespace {

class LAudioTest : public MediaFixture {
protected:
    LAudioTest() { MapAudioIds(); }

    static LAudioPlayer& NewPlayer(const char* name = "Button") {
        return *engine::SceneObject::create(name)->addComponent<LAudioPlayer>();
    }
    static engine::AudioSource& Source(LAudioPlayer& player, std::size_t i) {
        return *player.mSources.at(i)->source;
    }
    static LAudioPlayer& Central() { return *LFrame::Audio().AudioPlayer; }
    // Plays and runs frames until the player has `sources` sources.
    void PlayAndLoad(LAudioPlayer& player, int id, std::size_t sources,
                     EAudioUsageType type = EAudioUsageType::None) {
        player.PlayAudio(id, type);
        RunUntil([&] { return player.mSources.size() >= sources; });
    }
    void PlayOnCentralAndLoad(LAudioPlayer& player, int id, std::size_t centralSources) {
        player.PlayAudio(id, EAudioUsageType::BGM);
        RunUntil([&] { return Central().mSources.size() >= centralSources; });
    }
};

TEST_F(LAudioTest, AFinishedSoundIsPlayedAgainOnItsSourceWhileAPlayingOneLoadsASecond) {
    LAudioPlayer& player = NewPlayer();
    PlayAndLoad(player, kClick, 1);
    ASSERT_EQ(player.mSources.size(), 1u);
    engine::AudioSource& first = Source(player, 0);
    ASSERT_TRUE(first.clip);
    EXPECT_NEAR(first.clip->length(), 0.12, 1e-3);  // the file's own length
    EXPECT_TRUE(first.isPlaying());
    EXPECT_EQ(player.AudioID, kClick);
    EXPECT_EQ(player.mSources[0]->UsageType, EAudioUsageType::UI);

    // Still playing: a second load and a second source.
    PlayAndLoad(player, kClick, 2);
    ASSERT_EQ(player.mSources.size(), 2u);
    EXPECT_TRUE(Source(player, 1).isPlaying());

    // Both finish on engine time; the next request plays the first source again, without a load.
    step(0.2);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_FALSE(Source(player, 1).isPlaying());
    player.PlayAudio(kClick, EAudioUsageType::None);
    EXPECT_TRUE(first.isPlaying());
    EXPECT_FLOAT_EQ(first.time(), 0.0f);
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(player.mSources.size(), 2u);
    EXPECT_FALSE(Source(player, 1).isPlaying());
}

TEST_F(LAudioTest, PauseResumeAndStopActOnEverySourceOfTheIdOnly) {
    LAudioPlayer& player = NewPlayer();
    PlayAndLoad(player, kChime, 1);
    PlayAndLoad(player, kChime, 2);
    PlayAndLoad(player, kClick, 3);
    ASSERT_EQ(player.mSources.size(), 3u);

    player.PauseAudio(true, kChime);
    EXPECT_TRUE(Source(player, 0).isPaused());
    EXPECT_TRUE(Source(player, 1).isPaused());
    EXPECT_TRUE(Source(player, 2).isPlaying());
    const float pausedAt = Source(player, 0).time();
    step(0.2);
    EXPECT_FLOAT_EQ(Source(player, 0).time(), pausedAt);

    player.PauseAudio(false, kChime);
    EXPECT_TRUE(Source(player, 0).isPlaying());
    EXPECT_TRUE(Source(player, 1).isPlaying());

    player.StopAudio(0);
    player.StopAudio(-3);
    EXPECT_TRUE(Source(player, 0).isPlaying());
    player.StopAudio(kChime);
    EXPECT_FALSE(Source(player, 0).isPlaying());
    EXPECT_FALSE(Source(player, 1).isPlaying());
    EXPECT_FLOAT_EQ(Source(player, 0).time(), 0.0f);

    // A paused source counts as idle: the next request resumes it instead of loading.
    player.PauseAudio(true, kClick);
    player.PlayAudio(kClick, EAudioUsageType::None);
    EXPECT_TRUE(Source(player, 2).isPlaying());
    EXPECT_EQ(player.mSources.size(), 3u);

    player.PlayAudio(0, EAudioUsageType::None);
    EXPECT_EQ(player.AudioID, kClick);
}

TEST_F(LAudioTest, MusicFromAnyPlayerLoopsOnTheCentralPlayerAndReplacesTheMusicBefore) {
    LAudioPlayer& button = NewPlayer();
    PlayOnCentralAndLoad(button, kTheme, 1);
    EXPECT_TRUE(button.mSources.empty());
    ASSERT_EQ(Central().mSources.size(), 1u);
    engine::AudioSource& theme = Source(Central(), 0);
    EXPECT_TRUE(theme.loop);
    EXPECT_TRUE(theme.isPlaying());
    step(2.5);  // past the clip's end: it loops
    EXPECT_TRUE(theme.isPlaying());

    // The requesting player holds no music, so each request loads again; the old music stops.
    PlayOnCentralAndLoad(button, kTheme, 2);
    ASSERT_EQ(Central().mSources.size(), 2u);
    EXPECT_FALSE(theme.isPlaying());
    EXPECT_TRUE(Source(Central(), 1).isPlaying());

    // Through the central player itself: the music stops first, then the idle first source
    // plays again from the beginning.
    Central().PlayAudio(kTheme, EAudioUsageType::BGM);
    EXPECT_TRUE(theme.isPlaying());
    EXPECT_FALSE(Source(Central(), 1).isPlaying());
    EXPECT_FLOAT_EQ(theme.time(), 0.0f);
    EXPECT_EQ(Central().mSources.size(), 2u);
}

TEST_F(LAudioTest, RequestRecordsAndHowTheyReachTheSource) {
    auto info = LFrame::Audio().SetAudioInfo(kChime);
    EXPECT_EQ(info->audioId, kChime);
    EXPECT_FLOAT_EQ(info->volume, 1.0f);
    EXPECT_FLOAT_EQ(info->minDistance, 0.0f);
    EXPECT_FLOAT_EQ(info->maxDistance, 0.0f);
    EXPECT_FALSE(info->player);

    LAudioPlayer& player = NewPlayer();
    info->usageType = EAudioUsageType::Object;
    info->player = &player;
    info->volume = 0.5f;
    info->minDistance = 2.0f;
    info->maxDistance = 30.0f;
    info->spatialBlend = 1.0f;
    info->Delay = 0.25f;
    LFrame::Audio().PlayAudio(info);
    RunUntil([&] { return !player.mSources.empty(); });
    ASSERT_EQ(player.mSources.size(), 1u);
    const engine::AudioSource& source = Source(player, 0);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_FLOAT_EQ(source.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(source.maxDistance, 30.0f);
    EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
    EXPECT_FALSE(source.loop);
    EXPECT_TRUE(source.isPlaying());  // in its delay
    EXPECT_FLOAT_EQ(source.time(), 0.0f);

    // Given back, a record takes the reset values (the blend is not reset).
    info->Release();
    EXPECT_EQ(info->audioId, 0);
    EXPECT_EQ(info->usageType, EAudioUsageType::None);
    EXPECT_FLOAT_EQ(info->volume, 1.0f);
    EXPECT_FLOAT_EQ(info->minDistance, 1.0f);
    EXPECT_FLOAT_EQ(info->maxDistance, 20.0f);
    EXPECT_FLOAT_EQ(info->Delay, 0.0f);
    EXPECT_FLOAT_EQ(info->spatialBlend, 1.0f);
    EXPECT_FALSE(info->player);
}

TEST_F(LAudioTest, FailuresAreLoggedAndPlayNothing) {
    // A player destroyed while its sound loads.
    LAudioPlayer& gone = NewPlayer("Gone");
    gone.PlayAudio(kClick, EAudioUsageType::None);
    engine::destroyImmediate(gone.sceneObject());
    RunUntil([&] { return log_.count(engine::LogType::Error) > 0; });
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "Play Audio Error id = 7"));

    // A clip no bundle holds: warned about, and a silent source is still added.
    log_.clear();
    LAudioPlayer& player = NewPlayer();
    PlayAndLoad(player, kMissing, 1);
    ASSERT_EQ(player.mSources.size(), 1u);
    EXPECT_FALSE(Source(player, 0).clip);
    EXPECT_FALSE(Source(player, 0).isPlaying());
    EXPECT_TRUE(
        log_.contains(engine::LogType::Warning, "LoadAsset Error assetName = audio/Nothing"));

    // An id the game does not map loads nothing; without a mapping the module says so.
    player.PlayAudio(42, EAudioUsageType::None);
    LFrame::Audio().ResIdToResPath = {};
    player.PlayAudio(kClick, EAudioUsageType::None);
    EXPECT_TRUE(log_.contains(engine::LogType::Error,
                              "GetResPath not override module = LAudio resId = 7 "));
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(player.mSources.size(), 1u);
}

TEST_F(LAudioTest, ADestroyedPlayerGivesItsClipsBackAndTheBundleUnloads) {
    LAudioPlayer& player = NewPlayer();
    PlayAndLoad(player, kClick, 1);
    PlayAndLoad(player, kChime, 2);
    ASSERT_TRUE(LFrame::Resource().mAllAssets.contains("audio.b"));
    engine::destroy(player.sceneObject());
    RunUntil([] { return !LFrame::Resource().mAllAssets.contains("audio.b"); });
    EXPECT_FALSE(LFrame::Resource().mAllAssets.contains("audio.b"));
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
}

TEST_F(LAudioTest, AtTheAppsEndAPlayerHasNothingToGiveBack) {
    // The bundles close before the objects go: releasing then would only report errors.
    LAudioPlayer& player = NewPlayer();
    PlayAndLoad(player, kClick, 1);
    ASSERT_EQ(player.mSources.size(), 1u);
    log_.clear();
    engine_->shutdown();
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
}

TEST_F(LAudioTest, PlayOnStartPlaysTheConfiguredId) {
    auto object = engine::SceneObject::create("Ambience");
    object->setActive(false);
    auto& player = *object->addComponent<LAudioPlayer>();
    player.AudioID = kChime;
    player.PlayOnStart = true;
    player.UsageType = EAudioUsageType::Object;
    object->setActive(true);
    RunUntil([&] { return !player.mSources.empty(); });
    ASSERT_EQ(player.mSources.size(), 1u);
    EXPECT_EQ(player.mSources[0]->UsageType, EAudioUsageType::Object);
    EXPECT_TRUE(Source(player, 0).isPlaying());
}

TEST_F(LAudioTest, TheChosenPointerEventPlaysTheConfiguredIdWhileEnabled) {
    LAudioPlayer& button = NewPlayer();
    button.AudioID = kClick;
    const auto send = [&](engine::EventTriggerType kind) {
        engine::PointerEventData data(nullptr);
        engine::ExecuteEvents::execute(&button.sceneObject(), data, kind);
        RunUntil([] { return false; }, 3);
    };
    send(engine::EventTriggerType::PointerDown);  // not its trigger
    EXPECT_TRUE(button.mSources.empty());
    send(engine::EventTriggerType::PointerClick);
    ASSERT_EQ(button.mSources.size(), 1u);
    EXPECT_EQ(button.mSources[0]->audioId, kClick);

    button.IsEnabled = false;
    step(0.2);
    send(engine::EventTriggerType::PointerClick);
    EXPECT_FALSE(Source(button, 0).isPlaying());
    button.IsEnabled = true;
    button.TriggerType = engine::EventTriggerType::PointerDown;
    send(engine::EventTriggerType::PointerDown);
    EXPECT_TRUE(Source(button, 0).isPlaying());  // the finished source, played again
    EXPECT_EQ(button.mSources.size(), 1u);
}

// The mix of a short scripted run, written to a WAV file as `thistle --audio-out` does: the
// file is as long as the run, sounds where a clip plays and is silent where none does.
TEST_F(LAudioTest, TheRecordedMixOfAScriptedRunHasItsLengthAndItsSounds) {
    const std::filesystem::path wav = root_.path() / "mix.wav";
    auto& audio = engine::MediaSystems::current().audio();
    ASSERT_TRUE(audio.startRecording(wav));
    LAudioPlayer& player = NewPlayer();
    player.PlayAudio(kChime, EAudioUsageType::None);  // heard from the frame its load completes
    double loadedAt = 0.0;
    for (int frame = 0; frame < 90; ++frame) {  // 1.5 s
        RunFrame();
        if (loadedAt == 0.0 && !player.mSources.empty()) loadedAt = engine_->time().unscaledTime;
    }
    audio.stopRecording();
    ASSERT_GT(loadedAt, 0.0);
    auto mix = engine::AudioClip::loadFromFile(wav);
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->channels(), 2);
    EXPECT_EQ(mix->frequency(), 48000);
    EXPECT_EQ(mix->frames(), 72000u);

    const auto rms = [&](double from, double to) {
        const auto samples = mix->samples();
        const auto a = static_cast<std::size_t>(from * 48000) * 2;
        const auto b = static_cast<std::size_t>(to * 48000) * 2;
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(b - a));
    };
    // The recording began where the frame before the run left the mix.
    const double chime = loadedAt - (engine_->time().unscaledTime - 1.5);
    EXPECT_LT(rms(0.0, std::max(chime - 0.02, 0.001)), 1e-4);  // before the load: silence
    EXPECT_GT(rms(chime + 0.05, chime + 0.3), 0.01);           // the chime
    EXPECT_LT(rms(chime + 0.65, 1.5), 1e-4);                   // after its 0.6 s: silence
}

}  // namespace
}  // namespace lframe::test
