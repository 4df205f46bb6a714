/*
 * Opens an SDL output device and feeds it by queueing blocks of interleaved floats. The device
 * stays paused after open(); the first accepted writeAudio() queues the silent lead and unpauses
 * it. After that, the length of SDL's queue in seconds decides whether a block is queued or
 * dropped.
 */
#include "engine/host/AudioDevice.h"

#include <vector>

#include "engine/host/detail/QuietAlsa.h"
#include "engine/host/detail/Sdl.h"

namespace engine {

// The destructor body runs before the members are destroyed, so the device is closed while `audio`
// still exists.
struct AudioDevice::Impl {
    detail::SdlSubsystems audio{SDL_INIT_AUDIO};
    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
    int channels = 0;
    bool started = false;
    std::string driver;

    ~Impl() {
        if (device != 0) SDL_CloseAudioDevice(device);
    }
};

std::unique_ptr<AudioDevice> AudioDevice::open(int sampleRate, int channels, std::string& error) {
    detail::silenceAlsaMessages();  // the reason of a failure is SDL's, in `error`
    auto impl = std::make_unique<Impl>();
    if (!impl->audio.ok()) {
        error = "no sound: " + impl->audio.error();
        return nullptr;
    }
    // The zeroed spec leaves the callback null, which is what lets SDL_QueueAudio feed this
    // device.
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts when the device wants another format.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (impl->device == 0) {
        error = "no sound device: " + detail::sdlError();
        return nullptr;
    }
    impl->sampleRate = sampleRate;
    impl->channels = channels;
    if (const char* name = SDL_GetCurrentAudioDriver()) impl->driver = name;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioDevice::~AudioDevice() = default;

const std::string& AudioDevice::driverName() const noexcept {
    return impl_->driver;
}

double AudioDevice::queuedSeconds() const {
    const double bytesPerSecond =
        static_cast<double>(impl_->sampleRate) * impl_->channels * sizeof(float);
    return static_cast<double>(SDL_GetQueuedAudioSize(impl_->device)) / bytesPerSecond;
}

void AudioDevice::writeAudio(std::span<const float> interleaved, int channels, int sampleRate) {
    if (channels != impl_->channels || sampleRate != impl_->sampleRate || interleaved.empty())
        return;
    if (!impl_->started) {
        // Whole sample frames are counted before multiplying by the channels, so the lead cannot
        // shift left and right: 0.05 s at 48000 Hz is 2400 frames, 4800 floats in stereo.
        const auto lead = static_cast<std::size_t>(leadSeconds * static_cast<float>(sampleRate)) *
                          static_cast<std::size_t>(channels);
        const std::vector<float> silence(lead, 0.0f);
        if (!silence.empty())
            SDL_QueueAudio(impl_->device, silence.data(),
                           static_cast<Uint32>(silence.size() * sizeof(float)));
        SDL_PauseAudioDevice(impl_->device, 0);
        impl_->started = true;
    }
    const double block = static_cast<double>(interleaved.size()) / channels / sampleRate;
    // A block is queued whole or not at all: with 0.49 s waiting and a cap of 0.5 s, a 0.02 s
    // block is dropped.
    if (queuedSeconds() + block > maximumQueuedSeconds) return;
    SDL_QueueAudio(impl_->device, interleaved.data(),
                   static_cast<Uint32>(interleaved.size() * sizeof(float)));
}

}  // namespace engine
