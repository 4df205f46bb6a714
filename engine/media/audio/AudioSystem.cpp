// Rendering the mix of every source each frame and handing it to the outputs.
#include "engine/media/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/media/audio/AudioListener.h"
#include "engine/media/audio/AudioOutput.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/audio/WavFileWriter.h"
#include "engine/media/detail/MediaTime.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

// Upper limit on the frames mixed and handed to outputs in one call; a longer stretch is split
// into several blocks.
constexpr std::size_t kBlockFrames = 1024;

struct Ears {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Turns a source's settings and place into a gain for each ear. The schedule is passed on
// unchanged, as the mixer does the timing.
MixVoice voiceFor(const AudioSource& source, const AudioSource::Schedule& schedule,
                  const Ears& ears, float master) {
    MixVoice voice{
        source.clip.get(), schedule.startsAt, schedule.startPosition, source.loop, 0.0f, 0.0f};
    const float volume = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * master;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    float left = 1.0f;
    float right = 1.0f;
    if (blend > 0.0f) {
        // Undoing the listener's rotation puts the source in the listener's own axes, where +x is
        // to its right.
        const glm::vec3 relative =
            glm::inverse(ears.rotation) * (source.transform().position() - ears.position);
        const float distance = glm::length(relative);
        // The floor keeps the division below away from zero, and farthest is never under nearest,
        // as std::clamp requires.
        const float nearest = std::max(source.minDistance, 1e-4f);
        const float farthest = std::max(source.maxDistance, nearest);
        const float attenuation = nearest / std::clamp(distance, nearest, farthest);
        // The pan runs from -1 (fully left) to 1 (fully right). A source at the listener's own
        // position has no direction and stays centred.
        const float pan = distance > 1e-6f ? relative.x / distance : 0.0f;
        // Panning only lowers the far ear; the near one is never boosted. A source 4 units to the
        // right with minDistance 1 has attenuation 0.25 and pan 1: at blend 1 that is left 0,
        // right 0.25, and at blend 0.5 left 0.5, right 0.625.
        left = (1.0f - blend) + blend * attenuation * std::min(1.0f, 1.0f - pan);
        right = (1.0f - blend) + blend * attenuation * std::min(1.0f, 1.0f + pan);
    }
    voice.gainLeft = volume * left;
    voice.gainRight = volume * right;
    return voice;
}

}  // namespace

AudioSystem::AudioSystem(int sampleRate) : mixer_(sampleRate) {}

AudioSystem::~AudioSystem() {
    // Components outlive the system only at engine teardown; they must not call back.
    for (auto* s : sources_) s->system_ = nullptr;
    for (auto* l : listeners_) l->system_ = nullptr;
}

void AudioSystem::add(AudioSource& source) {
    sources_.push_back(&source);
    source.system_ = this;
}

void AudioSystem::remove(AudioSource& source) {
    // Clearing system_ as well makes a later onDestroyed() or destructor skip its own removal.
    std::erase(sources_, &source);
    source.system_ = nullptr;
}

void AudioSystem::add(AudioListener& listener) {
    listeners_.push_back(&listener);
    listener.system_ = this;
}

void AudioSystem::remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
    listener.system_ = nullptr;
}

AudioListener* AudioSystem::activeListener() const noexcept {
    for (auto* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::addOutput(AudioOutput& output) {
    // Adding an output twice has no effect, so it doesn't get each block twice.
    if (std::find(outputs_.begin(), outputs_.end(), &output) == outputs_.end())
        outputs_.push_back(&output);
}

void AudioSystem::removeOutput(AudioOutput& output) {
    std::erase(outputs_, &output);
}

bool AudioSystem::startRecording(const std::filesystem::path& path) {
    // The running recording ends before the new file is opened, so it is over even if the open
    // then fails.
    stopRecording();
    recording_ = WavFileWriter::open(path, channels(), sampleRate());
    if (!recording_) return false;
    addOutput(*recording_);
    return true;
}

void AudioSystem::stopRecording() {
    if (!recording_) return;
    // outputs_ holds a plain pointer to the writer, so it has to go before the writer is
    // destroyed.
    removeOutput(*recording_);
    recording_.reset();
}

void AudioSystem::runPhase(FramePhase phase) {
    if (phase == FramePhase::Completions) renderUntil(media::now());
}

void AudioSystem::renderUntil(double engineTime) {
    // The target is rounded from absolute time, not added up from frame lengths, so rounding
    // errors don't build up. At 48000 Hz, 1/60 s is frame 800.
    const auto target = static_cast<std::int64_t>(std::llround(engineTime * sampleRate()));
    // A clock that stands still or goes back renders nothing, and cursor_ never decreases.
    if (target <= cursor_) return;
    if (outputs_.empty()) {
        cursor_ = target;
        return;
    }
    while (cursor_ < target) {
        // 2400 frames due are rendered as 1024, 1024 and 352.
        const auto frames =
            static_cast<std::size_t>(std::min<std::int64_t>(target - cursor_, kBlockFrames));
        renderBlock(frames);
        // Advanced only after the block, because renderBlock() uses cursor_ as the number of its
        // first frame.
        cursor_ += static_cast<std::int64_t>(frames);
    }
}

void AudioSystem::renderBlock(std::size_t frames) {
    // The mixer adds into the buffer, so it must start as silence; with no sounding source the
    // outputs still get a block of zeros.
    buffer_.assign(frames * channels(), 0.0f);
    Ears ears;
    if (const AudioListener* listener = activeListener()) {
        ears.position = listener->transform().position();
        ears.rotation = listener->transform().rotation();
    }
    const float master = std::max(0.0f, masterVolume);
    for (const AudioSource* source : sources_) {
        // Inactive sources are passed over but stay registered.
        if (!source->isActiveAndEnabled()) continue;
        const AudioSource::Schedule schedule = source->schedule();
        if (!schedule.sounding) continue;
        mixer_.mix(voiceFor(*source, schedule, ears, master), cursor_, frames, buffer_.data());
    }
    // A copy of the list: an output may add or remove outputs while it writes.
    for (AudioOutput* output : std::vector<AudioOutput*>(outputs_))
        output->writeAudio(buffer_, channels(), sampleRate());
}

}  // namespace engine
