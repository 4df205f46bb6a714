// Mixing one voice into the output: resampling, looping, ending.
#include "engine/media/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/media/audio/AudioClip.h"

namespace engine {
namespace {

// The inner loop for one channel layout, so the per-frame work has no branches on it.
template <int kIn>
void mixFrames(const float* data, std::size_t clipFrames, int stride, double position, double step,
               bool loop, std::size_t count, float left, float right, float* out) {
    // position counts clip frames, with the fraction kept between output frames. The caller passes
    // a clip with at least one frame, which the wrap and the indexing below rely on.
    const double end = static_cast<double>(clipFrames);
    for (std::size_t i = 0; i < count; ++i) {
        if (position >= end) {
            if (!loop) return;
            // One subtraction covers the usual wrap; fmod is for steps longer than the clip. With
            // end 4, 4.5 becomes 0.5, while 9.5 becomes 5.5 and then 1.5.
            position -= end;
            if (position >= end) position = std::fmod(position, end);
        }
        const auto index = static_cast<std::size_t>(position);
        const auto frac = static_cast<float>(position - static_cast<double>(index));
        std::size_t next = index + 1;
        const bool pastEnd = next >= clipFrames;
        // The last frame has no successor. A loop blends it into frame 0 so the seam is smooth;
        // otherwise keepNext turns the neighbour into silence, so a last sample of 0.8 at frac
        // 0.25 gives 0.6.
        if (pastEnd) next = 0;
        const float* a = data + index * static_cast<std::size_t>(stride);
        const float* b = data + next * static_cast<std::size_t>(stride);
        const float keepNext = pastEnd && !loop ? 0.0f : 1.0f;
        if constexpr (kIn == 1) {
            const float s = a[0] + (b[0] * keepNext - a[0]) * frac;
            out[2 * i] += s * left;
            out[2 * i + 1] += s * right;
        } else {
            const float l = a[0] + (b[0] * keepNext - a[0]) * frac;
            const float r = a[1] + (b[1] * keepNext - a[1]) * frac;
            out[2 * i] += l * left;
            out[2 * i + 1] += r * right;
        }
        position += step;
    }
}

}  // namespace

void AudioMixer::mix(const MixVoice& voice, std::int64_t firstFrame, std::size_t frames,
                     float* out) const {
    const AudioClip* clip = voice.clip;
    // This also stops clips built with no channels, since their frame count is 0.
    if (clip == nullptr || clip->frames() == 0 || frames == 0) return;
    const double rate = sampleRate_;
    // The first output frame at or after the voice starts.
    const auto startFrame = static_cast<std::int64_t>(std::ceil(voice.startsAt * rate - 1e-9));
    // Output frames in this block before the voice starts. A start at 0.5 s and 48000 Hz is frame
    // 24000; in a block beginning at 23552, 448 frames are left untouched.
    const std::int64_t skip = std::max<std::int64_t>(0, startFrame - firstFrame);
    if (skip >= static_cast<std::int64_t>(frames)) return;
    const double clipRate = clip->frequency();
    // Clip frames per output frame: 44100 Hz into 48000 Hz advances 0.91875 each time.
    const double step = clipRate / rate;
    const double seconds =
        voice.startPosition + static_cast<double>(firstFrame + skip) / rate - voice.startsAt;
    // The tolerance in startFrame can put the first frame a hair before startsAt; the max keeps
    // that from becoming a negative index.
    double position = std::max(0.0, seconds) * clipRate;
    const double clipFrames = static_cast<double>(clip->frames());
    if (position >= clipFrames) {
        if (!voice.loop) return;
        // The position is worked out afresh from engine time on each call, so a voice that has
        // looped many times arrives here far past the end.
        position = std::fmod(position, clipFrames);
    }
    const auto count = frames - static_cast<std::size_t>(skip);
    float* target = out + 2 * skip;
    const int channels = clip->channels();
    if (channels == 1) {
        mixFrames<1>(clip->samples().data(), clip->frames(), 1, position, step, voice.loop, count,
                     voice.gainLeft, voice.gainRight, target);
    } else {
        // The real channel count is the stride, so channels after the second are stepped over.
        mixFrames<2>(clip->samples().data(), clip->frames(), channels, position, step, voice.loop,
                     count, voice.gainLeft, voice.gainRight, target);
    }
}

}  // namespace engine
