// Audio clips from files, sources on engine time, the mixer and the recording of the mix.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "MediaFiles.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioClip.h"
#include "engine/media/audio/AudioListener.h"
#include "engine/media/audio/AudioOutput.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::AudioClip;
using engine::AudioSource;

// Checks audio from decoding to the final mix, with time moved by hand. Decoding tests compare
// generated tone files with the rate, channels and length asked for. The AudioTest cases put one
// source on an object and advance engine time with step(seconds, count), so positions and ends are
// known exactly. Mix tests collect samples in a Capture or record a wav and load it back, then
// locate the sound by frame number. Synthetic clips hold one constant value, so a gain shows
// directly in the samples.
float peak(std::span<const float> samples) {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

// Every block of the mix, kept whole.
class Capture : public engine::AudioOutput {
public:
    // Blocks are appended in arrival order, so a frame index counts from the first block after the
    // capture was added.
    void writeAudio(std::span<const float> s, int channels, int rate) override {
        samples.insert(samples.end(), s.begin(), s.end());
        this->channels = channels;
        this->rate = rate;
    }
    // Samples are interleaved stereo: frame 3 has its left at index 6 and its right at 7. This
    // holds only for a two-channel mix, and at() throws instead of reading past the end.
    [[nodiscard]] float left(std::size_t frame) const { return samples.at(2 * frame); }
    [[nodiscard]] float right(std::size_t frame) const { return samples.at(2 * frame + 1); }
    [[nodiscard]] std::size_t frames() const { return samples.size() / 2; }
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
};

std::shared_ptr<AudioClip> constantClip(float value, double seconds, int rate = 48000,
                                        int channels = 1) {
    // Rounded, not cut off, so a product that lands just under a whole number in floating point
    // does not lose a frame.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    return AudioClip::create(
        "constant", channels, rate,
        std::vector<float>(frames * static_cast<std::size_t>(channels), value));
}

TEST(AudioClipTest, DecodesEveryFormatWithItsLengthFromTheFile) {
    lframe::test::TempDir dir;
    struct Case {
        const char* name;
        int rate;
        int channels;
        double tolerance;
    };
    // MP3 frames carry the encoder's padding, so its length is only close.
    for (const Case& c : {Case{"tone.wav", 44100, 1, 1e-6}, Case{"tone.ogg", 44100, 2, 1e-3},
                          Case{"tone.flac", 48000, 1, 1e-6}, Case{"tone.mp3", 44100, 1, 0.06}}) {
        auto clip =
            AudioClip::loadFromFile(lframe::test::makeTone(dir, c.name, 0.5, c.rate, c.channels));
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name(), "tone") << c.name;
        EXPECT_EQ(clip->frequency(), c.rate) << c.name;
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_NEAR(clip->length(), 0.5, c.tolerance) << c.name;
        EXPECT_GT(peak(clip->samples()), 0.05f) << c.name;  // ffmpeg's sine peaks at 1/8
    }
}

TEST(AudioClipTest, ReadsFromMemoryAsFromTheFile) {
    lframe::test::TempDir dir;
    const auto path = lframe::test::makeTone(dir, "tone.flac", 0.25, 22050, 2);
    const std::string bytes = lframe::test::readText(path);
    // The bytes are viewed in place, so the string must outlive the call. The name given here is
    // kept whole with its slash, while a file load takes the file name without folder or
    // extension.
    auto fromMemory =
        AudioClip::loadFromMemory("Sfx/tone", std::as_bytes(std::span(bytes.data(), bytes.size())));
    auto fromFile = AudioClip::loadFromFile(path);
    ASSERT_TRUE(fromMemory && fromFile);
    EXPECT_EQ(fromMemory->name(), "Sfx/tone");
    EXPECT_EQ(std::vector<float>(fromMemory->samples().begin(), fromMemory->samples().end()),
              std::vector<float>(fromFile->samples().begin(), fromFile->samples().end()));
}

class AudioTest : public lframe::test::EngineFixture {
protected:
    engine::Ref<engine::SceneObject> object_ = engine::SceneObject::create("Speaker");
    // Refers to a component of object_, so object_ must be declared, and thus built, first.
    AudioSource& source_ = *object_->addComponent<AudioSource>();
    engine::AudioSystem& audio_ = engine::MediaSystems::current().audio();
};

TEST_F(AudioTest, BadFilesGiveNoClipAndSayWhy) {
    lframe::test::writeText(root_ / "notes.wav", "these are not samples");
    EXPECT_FALSE(AudioClip::loadFromFile(root_ / "missing.ogg"));
    EXPECT_FALSE(AudioClip::loadFromFile(root_ / "notes.wav"));
    // Three samples do not divide into two-channel frames, so no clip is made.
    EXPECT_FALSE(AudioClip::create("odd", 2, 48000, {0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(log_.count(engine::LogType::Error), 3);
    EXPECT_TRUE(log_.containsFragment(
        engine::LogType::Error, "AudioClip: cannot read " + (root_ / "missing.ogg").string()));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error,
                                      "AudioClip: cannot read " + (root_ / "notes.wav").string()));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "AudioClip: cannot make odd"));
}

TEST_F(AudioTest, ANonLoopingSourceStopsAndRewindsOnceItsClipHasPlayed) {
    source_.clip = constantClip(0.5f, 1.0);
    step(0.25);
    source_.play();
    engine_->setTimeScale(0.0f);  // sound runs on unscaled time
    step(0.25, 3);
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_FLOAT_EQ(source_.time(), 0.75f);
    step(0.25);  // exactly 1 s after the play
    EXPECT_FALSE(source_.isPlaying());
    EXPECT_FLOAT_EQ(source_.time(), 0.0f);

    source_.loop = true;
    source_.play();
    step(0.25, 6);
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_FLOAT_EQ(source_.time(), 0.5f);
}

TEST_F(AudioTest, PauseHoldsThePositionPlayResumesAndStopRewinds) {
    source_.clip = constantClip(0.5f, 2.0);
    source_.play();
    step(0.25, 2);
    source_.pause();
    EXPECT_FALSE(source_.isPlaying());
    EXPECT_TRUE(source_.isPaused());
    // Two seconds, as long as the whole clip, go by while paused; a source that kept counting
    // would have ended.
    step(0.25, 8);
    EXPECT_FLOAT_EQ(source_.time(), 0.5f);
    source_.unPause();
    step(0.25);
    EXPECT_FLOAT_EQ(source_.time(), 0.75f);
    source_.pause();
    source_.play();  // after a pause, play goes on from there
    step(0.25);
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_FLOAT_EQ(source_.time(), 1.0f);
    source_.stop();
    EXPECT_FALSE(source_.isPlaying());
    EXPECT_FLOAT_EQ(source_.time(), 0.0f);
    source_.unPause();  // not paused: nothing
    EXPECT_FALSE(source_.isPlaying());
    source_.play();
    step(0.25);
    EXPECT_FLOAT_EQ(source_.time(), 0.25f);
}

TEST_F(AudioTest, ADelayedSourceIsPlayingDuringItsDelayAndEndsAfterDelayPlusLength) {
    source_.clip = constantClip(0.5f, 0.5);
    source_.playDelayed(1.0);
    step(0.25, 3);
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_FLOAT_EQ(source_.time(), 0.0f);
    // A pause during the delay keeps what is left of it.
    source_.pause();
    // These 0.5 s fall in the pause and use up none of the delay. The next step spends the
    // remaining 0.25 s, the one after plays 0.25 s, and the last reaches the clip's end at 0.5 s.
    step(0.25, 2);
    source_.unPause();
    step(0.25);
    EXPECT_FLOAT_EQ(source_.time(), 0.0f);
    step(0.25);
    EXPECT_FLOAT_EQ(source_.time(), 0.25f);
    step(0.25);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioTest, WithoutAClipOrWhenDisabledASourceDoesNotPlay) {
    source_.play();
    EXPECT_FALSE(source_.isPlaying());
    source_.clip = constantClip(0.5f, 1.0);
    source_.play();
    EXPECT_TRUE(source_.isPlaying());
    source_.clip.reset();
    EXPECT_FALSE(source_.isPlaying());
    source_.clip = constantClip(0.5f, 1.0);
    source_.play();
    object_->setActive(false);
    EXPECT_FALSE(source_.isPlaying());
    // Enabled again with playOnAwake and a clip, it plays from the start.
    object_->setActive(true);
    EXPECT_TRUE(source_.isPlaying());
    source_.playOnAwake = false;
    // Disabling while playing and enabling again does not resume: without playOnAwake it needs a
    // new play().
    source_.setEnabled(false);
    source_.setEnabled(true);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioTest, TheMixHearsASourceFromTheFrameOfItsPlayForExactlyItsLength) {
    Capture capture;
    audio_.addOutput(capture);
    source_.clip = constantClip(0.5f, 0.25);
    source_.volume = 0.5f;
    // At 48000 frames a second each step adds 12000 frames: silence up to frame 11999, the clip in
    // 12000 to 23999, then silence to 47999. The probes sit on both sides of each edge, so a shift
    // of one frame fails.
    step(0.25);
    source_.play();  // heard from 0.25 s on
    step(0.25, 3);
    audio_.removeOutput(capture);
    ASSERT_EQ(capture.frames(), 48000u);
    EXPECT_EQ(capture.channels, 2);
    EXPECT_EQ(capture.rate, 48000);
    for (std::size_t f : {0u, 11999u, 24000u, 35999u, 47999u})
        EXPECT_EQ(capture.left(f), 0.0f) << f;
    for (std::size_t f : {12000u, 18000u, 23999u}) {
        EXPECT_FLOAT_EQ(capture.left(f), 0.25f) << f;
        EXPECT_FLOAT_EQ(capture.right(f), 0.25f) << f;
    }
}

TEST_F(AudioTest, ClipsOfAnotherRateAndLoopsAreResampledOnTheOutputClock) {
    Capture capture;
    audio_.addOutput(capture);
    // 2400 frames at 24000 Hz last 4800 frames at the output rate, so the 12000 captured frames
    // cross the loop seam twice, at 4800 and 9600.
    source_.clip = constantClip(0.5f, 0.1, 24000, 2);
    source_.loop = true;
    source_.play();
    step(0.25);
    ASSERT_EQ(capture.frames(), 12000u);
    // Of the 24000 samples fewer than 100 may differ from exactly 0.5, which leaves room for a few
    // resampling edges but not for gaps.
    EXPECT_GT(std::count_if(capture.samples.begin(), capture.samples.end(),
                            [](float s) { return s == 0.5f; }),
              23900);
}

TEST_F(AudioTest, SpatialBlendAttenuatesAndPansFromTheListener) {
    auto ears = engine::SceneObject::create("Ears");
    ears->addComponent<engine::AudioListener>();
    ears->transform().setPosition({0, 0, 5});
    source_.clip = constantClip(1.0f, 1.0);
    source_.minDistance = 1.0f;
    source_.maxDistance = 20.0f;
    struct Case {
        float blend;
        glm::vec3 at;
        float left;
        float right;
    };
    // With full 3D blend the gain is minDistance / distance, with the distance clamped between
    // minDistance and maxDistance: 1/4 = 0.25 at 4 m, 1/20 = 0.05 at 100 m. The far ear of a sound
    // straight to the side gets 0. Blend mixes the 2D and 3D results: left 0.5 * 1 + 0.5 * 0 =
    // 0.5, right 0.5 * 1 + 0.5 * 0.25 = 0.625.
    const Case cases[] = {
        {0.0f, {10, 0, 5}, 1.0f, 1.0f},     // 2D: anywhere, full in both ears
        {1.0f, {0, 0, 5.5f}, 1.0f, 1.0f},   // inside minDistance, in front
        {1.0f, {4, 0, 5}, 0.0f, 0.25f},     // 4 m to the right
        {1.0f, {-100, 0, 5}, 0.05f, 0.0f},  // beyond maxDistance: held at min/max
        {0.5f, {4, 0, 5}, 0.5f, 0.625f},    // half 2D, half 3D
    };
    for (const Case& c : cases) {
        Capture capture;
        audio_.addOutput(capture);
        source_.spatialBlend = c.blend;
        object_->transform().setPosition(c.at);
        source_.play();
        step(0.1);
        audio_.removeOutput(capture);
        source_.stop();
        step(0.1);
        ASSERT_GT(capture.frames(), 0u);
        const std::size_t mid = capture.frames() / 2;
        EXPECT_NEAR(capture.left(mid), c.left, 1e-5) << c.blend << " " << c.at.x;
        EXPECT_NEAR(capture.right(mid), c.right, 1e-5) << c.blend << " " << c.at.x;
    }
}

TEST_F(AudioTest, RecordingWritesAWavOfTheRunWithTheSoundWhereItPlayed) {
    const auto wav = root_ / "mix.wav";
    ASSERT_TRUE(audio_.startRecording(wav));
    source_.clip =
        AudioClip::loadFromFile(lframe::test::makeTone(root_, "tone.wav", 0.5, 44100, 1));
    // 15 frames of 1/60 s are 0.25 s of silence, and 45 more make 1 s in all, or 48000 recorded
    // frames. The 0.5 s tone therefore lies from 0.25 s to 0.75 s.
    step(1.0 / 60, 15);
    source_.play();
    step(1.0 / 60, 45);
    audio_.stopRecording();
    auto mix = AudioClip::loadFromFile(wav);
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->channels(), 2);
    EXPECT_EQ(mix->frames(), 48000u);
    // The factor 2 for the channels comes after the cut to whole frames, so a window starts on a
    // left sample.
    auto span = [&](double from, double to) {
        return mix->samples().subspan(static_cast<std::size_t>(from * 48000) * 2,
                                      static_cast<std::size_t>((to - from) * 48000) * 2);
    };
    // The windows stop a little short of the tone's edges at 0.25 s and 0.75 s. Outside it the mix
    // must be exactly zero, not just quiet.
    EXPECT_EQ(peak(span(0.0, 0.249)), 0.0f);
    EXPECT_GT(peak(span(0.26, 0.74)), 0.1f);
    EXPECT_EQ(peak(span(0.751, 1.0)), 0.0f);
    EXPECT_FALSE(audio_.startRecording(root_ / "missing" / "mix.wav"));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "WavFileWriter: cannot write"));
}

}  // namespace
}  // namespace lframe::test
