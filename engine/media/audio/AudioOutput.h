// Where the mix goes: a WAV file, the sound device, a test's buffer.
#pragma once

#include <span>

namespace engine {

/// Receives the mix, block by block, in the order it is rendered, on the main thread.
/// `interleaved` holds channels × frames samples, nominally -1..1 (louder sums are not clipped).
///
/// \code
///   class Meter : public engine::AudioOutput {
///   public:
///       void writeAudio(std::span<const float> s, int, int) override {
///           for (float v : s) peak = std::max(peak, std::abs(v));
///       }
///       float peak = 0;
///   };
///   engine::MediaSystems::current().audio().addOutput(meter);
/// \endcode
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Receives the next block of the mix on the main thread, in order: `channels` samples a frame,
    /// interleaved, `sampleRate` frames a second; the span is valid during the call only.
    virtual void writeAudio(std::span<const float> interleaved, int channels, int sampleRate) = 0;
};

}  // namespace engine
