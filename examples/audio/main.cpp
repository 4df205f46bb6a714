// Playing sounds and music: the framework's audio module plays the looping theme as background
// music and a click on a player of the game's own at 1 s and 2 s of game time, then stops the
// music at 3 s. The mix of the whole run is recorded to a WAV file (the mixer renders on engine
// time, so a headless run is heard exactly as it would be in real time), which the example then
// reads back to print the loudness of each half second.
//   audio [--frames N] [-- FILE.wav]        (the recording, /tmp/lframe-audio-example.wav)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioClip.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "media/LAudio.h"
#include "media/LAudioPlayer.h"

namespace {

enum AudioId : int { kTheme = 1, kClick = 2 };

std::string audioAsset(int id) {
    switch (id) {
        case kTheme: return "audio/Theme";
        case kClick: return "audio/Click";
        default: return {};
    }
}

/// The game's sound cues, on a timeline of game time.
class Soundtrack : public engine::Behaviour {
protected:
    void onStart() override {
        cues_ = example::makeLabel("");
        startTask(play());
    }

private:
    engine::FrameTask play() {
        lframe::LAudio& audio = lframe::LFrame::Audio();
        audio.ResIdToResPath = lframe::FrameFunc<int, std::string>(&audioAsset);
        // Music goes to the module's central player, looping, in place of any music before.
        audio.AudioPlayer->PlayAudio(kTheme, lframe::EAudioUsageType::BGM);
        engine::Log::info("music: the theme");
        show("music: the theme");
        auto& clicks = *sceneObject().addComponent<lframe::LAudioPlayer>();
        for (int i = 1; i <= 2; ++i) {
            co_await engine::WaitForSeconds{1.0};
            // The first request loads the clip from its bundle; the next plays the same source.
            clicks.PlayAudio(kClick, lframe::EAudioUsageType::UI);
            engine::Log::info("sound: a click at {0} s", engine::Time::time());
            show("sound: click " + std::to_string(i) + " of 2");
        }
        example::markScreenshot();
        co_await engine::WaitForSeconds{1.0};
        audio.AudioPlayer->StopAudio(kTheme);
        engine::Log::info("music: stopped at {0} s", engine::Time::time());
        show("music: stopped");
    }

    // On the screen, under the cues before it.
    void show(const std::string& cue) {
        if (cues_) cues_->setText(cues_->text().empty() ? cue : cues_->text() + "\n" + cue);
    }

    engine::Ref<engine::Text> cues_;
};

void startSoundtrack() {
    engine::SceneObject::create("Soundtrack")->addComponent<Soundtrack>();
}

// The recording, half a second at a time: the loudest sample of either channel.
void describe(const std::filesystem::path& wav) {
    const auto clip = engine::AudioClip::loadFromFile(wav);
    if (!clip) {
        std::fprintf(stderr, "cannot read %s\n", wav.string().c_str());
        return;
    }
    std::printf("recorded %.2f s, %d Hz, %d channels\n", clip->length(), clip->frequency(),
                clip->channels());
    const auto samples = clip->samples();
    const std::size_t window = static_cast<std::size_t>(clip->frequency() / 2) * clip->channels();
    for (std::size_t start = 0; start < samples.size(); start += window) {
        float peak = 0.0f;
        for (std::size_t i = start; i < std::min(samples.size(), start + window); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        const double from = static_cast<double>(start / clip->channels()) / clip->frequency();
        std::printf("%.1f-%.1f s: peak %.2f\n", from, from + 0.5, peak);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 240);
    const std::filesystem::path wav =
        options.rest.empty() ? "/tmp/lframe-audio-example.wav" : options.rest.front();
    engine::Engine engine(example::exampleConfig(options));
    // Everything the mixer renders from now on goes to the file; false (logged) when the file
    // cannot be made.
    auto& mixer = engine.media().audio();
    if (!mixer.startRecording(wav)) return 1;
    const int code = example::runFrames(engine, options, [] {
        lframe::LFrame::OnStartGame += lframe::FrameAction<>(&startSoundtrack);
    });
    mixer.stopRecording();
    engine.shutdown();
    describe(wav);
    return code;
}
