// Audio sources: playback state on engine time.
#include "engine/media/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioClip.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/media/detail/MediaTime.h"

namespace engine {

AudioSource::~AudioSource() {
    // onDestroyed() normally unregisters first and leaves system_ null; this covers a source
    // destroyed without it.
    if (system_ != nullptr) system_->remove(*this);
}

void AudioSource::onCreated() {
    if (system_ == nullptr) MediaSystems::current().audio().add(*this);
}

void AudioSource::onDestroyed() {
    if (system_ != nullptr) system_->remove(*this);
}

void AudioSource::onEnabled() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisabled() {
    stop();
}

double AudioSource::positionAt(double now) const {
    // Before startsAt_ the elapsed time is held at 0, so the position waits at startPosition_
    // during a delay. The result isn't wrapped or limited to the clip; callers do that.
    return startPosition_ + std::max(0.0, now - startsAt_);
}

// Nothing ticks a source, so its natural end is only noticed when a method asks. That is why it is
// const and changes mutable state.
void AudioSource::settle() const {
    if (state_ != State::Playing || !clip || loop) return;
    if (positionAt(media::now()) >= clip->length()) {
        state_ = State::Stopped;
        startPosition_ = 0.0;
    }
}

void AudioSource::begin(double delay) {
    const double now = media::now();
    // A clip that has already ended must count as stopped here, not as a playing one to restart.
    settle();
    if (state_ == State::Paused) {
        // pausedDelay_ isn't used here: play() passes it in as the delay, while playDelayed()
        // replaces it with its own.
        startPosition_ = pausedPosition_;
    } else if (state_ == State::Playing) {
        startPosition_ = 0.0;
    }
    // Stopped: startPosition_ already holds where playback begins (0, or a setTime()).
    startsAt_ = now + std::max(0.0, delay);
    state_ = State::Playing;
}

void AudioSource::play() {
    if (!clip) return;
    settle();
    begin(state_ == State::Paused ? pausedDelay_ : 0.0);
}

void AudioSource::playDelayed(double delaySeconds) {
    if (!clip) return;
    begin(delaySeconds);
}

void AudioSource::stop() {
    state_ = State::Stopped;
    startPosition_ = 0.0;
}

void AudioSource::pause() {
    settle();
    if (state_ != State::Playing) return;
    const double now = media::now();
    double position = positionAt(now);
    // A loop's position keeps growing, so it is brought back into the clip: 7.5 s into a 3 s clip
    // is held as 1.5.
    if (loop && clip && clip->length() > 0.0) position = std::fmod(position, clip->length());
    pausedPosition_ = position;
    // Paused 0.2 s into a 0.5 s delay, 0.3 s remain; once the clip is sounding this is 0.
    pausedDelay_ = std::max(0.0, startsAt_ - now);
    state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    startPosition_ = pausedPosition_;
    startsAt_ = media::now() + pausedDelay_;
    state_ = State::Playing;
}

bool AudioSource::isPlaying() const {
    settle();
    return state_ == State::Playing && clip;
}

bool AudioSource::isPaused() const {
    return state_ == State::Paused;
}

float AudioSource::time() const {
    settle();
    double position = 0.0;
    switch (state_) {
        case State::Playing: position = positionAt(media::now()); break;
        case State::Paused: position = pausedPosition_; break;
        case State::Stopped: position = startPosition_; break;
    }
    if (clip && clip->length() > 0.0) {
        position = loop ? std::fmod(position, clip->length()) : std::min(position, clip->length());
    }
    return static_cast<float>(position);
}

void AudioSource::setTime(float seconds) {
    const double length = clip ? clip->length() : 0.0;
    // Without a clip the length is 0, so any request becomes position 0.
    const double position = std::clamp(static_cast<double>(seconds), 0.0, length);
    settle();
    switch (state_) {
        case State::Playing:
            startPosition_ = position;
            // The new position is heard from now on, or from the end of a delay still running.
            // Keeping an old startsAt_ would add the time already played to the new position.
            startsAt_ = std::max(startsAt_, media::now());
            break;
        case State::Paused: pausedPosition_ = position; break;
        case State::Stopped: startPosition_ = position; break;
    }
}

AudioSource::Schedule AudioSource::schedule() const noexcept {
    // Doesn't settle: a finished clip can still be reported as sounding, and the mixer adds
    // nothing past its end.
    return {state_ == State::Playing && clip != nullptr, startsAt_, startPosition_};
}

}  // namespace engine
