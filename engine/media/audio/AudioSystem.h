// The engine's sound: every source and listener, the mixer, and where the mix goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/frame/EngineSystem.h"
#include "engine/media/audio/AudioMixer.h"

namespace engine {

class AudioListener;
class AudioOutput;
class AudioSource;
class WavFileWriter;

/// One per engine (MediaSystems::current().audio()). Sources and listeners register themselves
/// when created.
///
/// Every frame, at the end of the Completions phase, the mix is rendered from where the last frame
/// left off up to this frame's unscaled engine time, and handed to each output (a WAV file being
/// recorded, the sound device of a window host, a test's buffer). What a frame renders is what was
/// heard since the previous frame, so calls made in frame N (play, stop, a move) are heard from
/// frame N's time on. While nothing listens (no output), nothing is rendered and the position just
/// follows the clock: an output added later starts at the time it was added.
///
/// \code
///   auto& audio = engine::MediaSystems::current().audio();
///   if (!audio.startRecording("session.wav")) return;  // the error is in the log
///   engine.step(1.0 / 60, 120);                       // two seconds of mix in the file
///   audio.stopRecording();
/// \endcode
class AudioSystem final : public EngineSystem {
public:
    /// Made by MediaSystems; the mix runs at `sampleRate` (48000 for a rate not above 0).
    explicit AudioSystem(int sampleRate = 48000);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The mixer that renders the mix.
    [[nodiscard]] const AudioMixer& mixer() const noexcept { return mixer_; }
    /// Frames a second of the mix.
    [[nodiscard]] int sampleRate() const noexcept { return mixer_.sampleRate(); }
    /// The mix is stereo.
    [[nodiscard]] static constexpr int channels() noexcept { return AudioMixer::kChannels; }

    /// Scales the whole mix; negative values are taken as 0.
    float masterVolume = 1.0f;

    /// Outputs are not owned; remove one before it goes away.
    void addOutput(AudioOutput& output);
    /// `output` gets nothing more; an output that was not added is ignored.
    void removeOutput(AudioOutput& output);

    /// Writes the mix from now on to a 16-bit stereo WAV file (replacing an earlier recording,
    /// which is closed). False, with the error logged, when the file cannot be made.
    bool startRecording(const std::filesystem::path& path);
    /// Closes the recording; the file stays complete. Nothing when none runs.
    void stopRecording();
    /// Whether startRecording() writes a file now.
    [[nodiscard]] bool isRecording() const noexcept { return recording_ != nullptr; }

    /// Renders up to `engineTime` seconds (the frame does this with its own time).
    void renderUntil(double engineTime);
    /// Output frames rendered or skipped so far: the mix position is renderedFrames() /
    /// sampleRate().
    [[nodiscard]] std::int64_t renderedFrames() const noexcept { return cursor_; }

    /// Every live source, in creation order, whatever its state.
    [[nodiscard]] const std::vector<AudioSource*>& sources() const noexcept { return sources_; }
    /// The listener the mix is heard from, or nullptr (then the world origin, facing +z).
    [[nodiscard]] AudioListener* activeListener() const noexcept;

    /// Completions: renders the mix up to this frame's time.
    void runPhase(FramePhase phase) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);
    void renderBlock(std::size_t frames);

    AudioMixer mixer_;
    std::int64_t cursor_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioOutput*> outputs_;
    std::unique_ptr<WavFileWriter> recording_;
    std::vector<float> buffer_;
};

}  // namespace engine
