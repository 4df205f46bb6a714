// The software mixer: adds playing clips into a stereo buffer at a fixed output rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class AudioClip;

/// One clip as the mixer hears it over a stretch of output: where it is on engine time and how
/// loud it is in each ear.
struct MixVoice {
    /// The clip heard; nullptr is silence.
    const AudioClip* clip = nullptr;
    double startsAt = 0.0;       ///< engine seconds at which `startPosition` is heard
    double startPosition = 0.0;  ///< seconds into the clip
    /// Whether the clip repeats past its end.
    bool loop = false;
    /// How loud it is in the left ear (1 as recorded).
    float gainLeft = 1.0f;
    /// How loud it is in the right ear.
    float gainRight = 1.0f;
};

/// Renders output frames, stereo, at `sampleRate()`: frame n is the sound at engine time
/// n / sampleRate. Clips of another rate are resampled by linear interpolation; a mono clip goes
/// to both ears, a clip with more than two channels is heard through its first two. A voice is
/// silent before `startsAt` and, when not looping, once past the end of its clip. The sum is not
/// limited here: whoever turns it into integers clips it.
///
/// The engine's AudioSystem drives one mixer every frame; the class is also usable on its own:
///
/// \code
///   engine::AudioMixer mixer(48000);
///   std::vector<float> out(2 * 48000, 0.0f);
///   mixer.mix({.clip = clip.get(), .startsAt = 0.0}, 0, 48000, out.data());  // one second
/// \endcode
class AudioMixer {
public:
    /// The mix is stereo.
    static constexpr int kChannels = 2;

    /// A mixer at `sampleRate` frames a second (48000 for a rate not above 0).
    explicit AudioMixer(int sampleRate = 48000)
        : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

    /// Output frames per second.
    [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }

    /// Adds `voice` into `out` (interleaved stereo, `frames` frames) for output frames
    /// firstFrame .. firstFrame + frames - 1.
    void mix(const MixVoice& voice, std::int64_t firstFrame, std::size_t frames, float* out) const;

private:
    int sampleRate_;
};

}  // namespace engine
