// A sound emitter on a scene object.
#pragma once

#include <memory>

#include "engine/object/Behaviour.h"

namespace engine {

class AudioClip;
class AudioSystem;

/// Plays one AudioClip at a time, heard through the mixer (AudioMixer) from the place of its scene
/// object. An object may carry several sources, added at any time.
///
/// Time base: sources run on unscaled engine time (FrameTime::unscaledTime), sampled once per
/// frame, so the time scale never slows or pauses sound. A call made during a frame takes effect
/// at that frame's time.
///
/// States and their rules:
/// - play() starts the clip from the beginning (or from the position set with setTime() while
///   stopped); on a playing source it starts over; on a paused source it resumes where the pause
///   left it, like unPause().
/// - playDelayed(d) does the same after d seconds. The source counts as playing from the call on
///   (it is busy: isPlaying() is true during the delay) while its time stays where playback will
///   begin.
/// - pause() holds the position (and what is left of a delay); a paused source is not playing.
///   unPause() goes on from there; it does nothing on a source that is not paused.
/// - stop() rewinds to 0. A source that is not looping stops by itself, and rewinds, once its clip
///   has played to the end on engine time. A looping source plays until stopped.
/// - Without a clip a source is never playing; play() then does nothing.
/// - Disabling the source or deactivating its object stops it. When enabled (added to an active
///   object, or its object activated) with playOnAwake set and a clip, it plays.
///
/// Mixing: `volume` (0..1) scales the clip. `spatialBlend` goes from 0 (2D: heard at full volume
/// in both ears wherever it is, the default) to 1 (3D: attenuated with distance to the
/// AudioListener as minDistance / distance, held at 1 inside minDistance and at
/// minDistance / maxDistance beyond maxDistance, and panned to the side it is on); values between
/// blend the two.
///
/// Changing `clip` while playing goes on at the same position in the new clip; call play() to
/// start it from the beginning.
///
/// \code
///   auto& source = *object->addComponent<engine::AudioSource>();
///   source.clip = engine::AudioClip::loadFromFile("Assets/Sound/door.wav");
///   source.volume = 0.8f;
///   source.playDelayed(0.5);
///   ...
///   if (!source.isPlaying()) engine::destroy(source);
/// \endcode
class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The clip it plays; none: it never plays.
    std::shared_ptr<AudioClip> clip;
    /// 0..1 (values outside are clamped when mixed).
    float volume = 1.0f;
    /// Repeat the clip until stopped.
    bool loop = false;
    /// Silent while it goes on playing.
    bool mute = false;
    /// Play when enabled (with a clip).
    bool playOnAwake = true;
    /// 0 2D, 1 3D (see the class documentation).
    float spatialBlend = 0.0f;
    /// Within it a 3D source is heard at full volume.
    float minDistance = 1.0f;
    /// Beyond it a 3D source gets no quieter.
    float maxDistance = 500.0f;

    /// Plays as the class documentation says.
    void play();
    /// Plays after `delaySeconds` (a negative delay counts as 0).
    void playDelayed(double delaySeconds);
    /// Stops and rewinds to 0.
    void stop();
    /// Holds the position; nothing on a source that is not playing.
    void pause();
    /// Goes on from the pause; nothing on a source that is not paused.
    void unPause();

    /// Playing or in its delay, with a clip (a non-looping clip that has played out is not).
    [[nodiscard]] bool isPlaying() const;
    /// Paused by pause().
    [[nodiscard]] bool isPaused() const;
    /// Playback position in seconds within the clip: 0 when stopped (or where setTime() put it).
    [[nodiscard]] float time() const;
    /// Moves the playback position (clamped to the clip); while stopped it is where the next
    /// play() begins.
    void setTime(float seconds);

    /// For the mixer: where the clip was (or will be) at `at` seconds of engine time, and whether
    /// the source sounds then. Positions past the clip's end mean it has finished.
    struct Schedule {
        bool sounding = false;  ///< playing or in its delay, with a clip
        double startsAt = 0.0;  ///< engine time at which position `startPosition` is heard
        /// seconds into the clip
        double startPosition = 0.0;
    };
    /// The source's schedule now (see Schedule).
    [[nodiscard]] Schedule schedule() const noexcept;

protected:
    /// Joins the engine's audio system.
    void onCreated() override;
    /// Leaves it.
    void onDestroyed() override;
    /// Plays when playOnAwake is set and there is a clip.
    void onEnabled() override;
    /// Stops.
    void onDisabled() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    // Turns a played-out, non-looping source into a stopped one at the current time.
    void settle() const;
    void begin(double delay);
    [[nodiscard]] double positionAt(double now) const;

    mutable State state_ = State::Stopped;
    mutable double startsAt_ = 0.0;       // Playing: engine time at which startPosition_ is heard
    mutable double startPosition_ = 0.0;  // Playing: see above; Stopped: where play() begins
    double pausedPosition_ = 0.0;
    double pausedDelay_ = 0.0;  // delay still to run when unpaused
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
