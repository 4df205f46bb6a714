// The sound device: the engine's mix played through SDL2's audio output.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/media/audio/AudioOutput.h"

namespace engine {

/// An AudioOutput that plays the mix on the system's default sound device (SDL2): add it to the
/// AudioSystem (AudioSystem::addOutput) and what a frame renders is queued for the device. The
/// device plays at the mix's rate and channel count; the mix runs on engine time, so a real-time
/// host keeps the device fed. The queue starts with a short lead of silence (`leadSeconds`) that
/// absorbs uneven frames, and is capped (`maximumQueuedSeconds`): when the host runs faster than
/// real time, blocks that would pass the cap are dropped rather than heard late.
///
/// Failure: open() gives nullptr with the reason in `error` when there is no sound device (a
/// headless machine, a server); nothing is logged, and the sound library's own complaints (ALSA's
/// "ALSA lib ..." lines) are kept off stderr: the host says what it wants to say about it.
///
/// \code
///   std::string error;
///   auto device = engine::AudioDevice::open(audio.sampleRate(), audio.channels(), error);
///   if (device) audio.addOutput(*device);   // remove it before it goes away
/// \endcode
class AudioDevice final : public AudioOutput {
public:
    [[nodiscard]] static std::unique_ptr<AudioDevice> open(int sampleRate, int channels,
                                                           std::string& error);
    ~AudioDevice() override;

    float leadSeconds = 0.05f;
    float maximumQueuedSeconds = 0.5f;

    void writeAudio(std::span<const float> interleaved, int channels, int sampleRate) override;
    /// SDL's name of the device driver ("pulseaudio", "alsa", ...).
    [[nodiscard]] const std::string& driverName() const noexcept;
    /// Seconds of sound waiting to be played.
    [[nodiscard]] double queuedSeconds() const;

private:
    struct Impl;
    explicit AudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
