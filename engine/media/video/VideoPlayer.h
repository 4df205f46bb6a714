// Plays a video file on a scene object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/frame/CallbackList.h"
#include "engine/media/video/VideoDecoder.h"
#include "engine/media/video/VideoFrame.h"
#include "engine/media/video/VideoRenderMode.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

class Camera;
class VideoClip;
class VideoSystem;

/// Plays `clip`, or the file at `url` when no clip is set. A relative `url` is taken below the
/// packaged data directory (Application::packagedDataPath()), so scene files can name their video.
///
/// States: idle → preparing → prepared → playing. prepare() opens and probes the file on an
/// engine worker; it completes on a later frame (in its Completions phase), when isPrepared() turns
/// true and prepareCompleted is raised. play() on a player that is not prepared prepares it and
/// starts playing as soon as that completes (isPlaying() is false until then). pause() holds the
/// picture; stop() rewinds to 0 and unprepares (the file is closed; the next play() prepares
/// again).
///
/// Time base: time() advances with unscaled engine time (times playbackSpeed), once per frame in
/// the Completions phase, from the frame in which playback started. When it reaches length(): a
/// looping player goes on from 0 and raises loopPointReached each time round; a player that does
/// not loop raises loopPointReached once, in the Completions phase of the first frame at or after
/// the end, and holds its last picture, prepared and no longer playing (play() then starts over).
///
/// Pictures: requestFrame() decodes the frame at the current time to RGBA on a worker and
/// completes on the main thread; texture() keeps the latest one decoded.
///
/// Showing: with renderMode CameraFarPlane or CameraNearPlane the window host draws the latest
/// picture over `targetCamera`'s viewport (fitted inside it, its aspect kept, at
/// `targetCameraAlpha`); a RawImage shows it in the UI. The host asks for the pictures it shows
/// (requestFrame()) as time() moves on, so a picture appears one frame after its time; on the
/// manual clock it decodes the picture of the current time before drawing (decodeFrameNow()),
/// so the same run shows the same pictures.
///
/// Disabling the player or deactivating its object stops it.
///
/// Failure: a file that cannot be opened logs an error ("VideoPlayer: cannot prepare {0}: {1}"),
/// raises errorReceived with the reason and leaves the player idle; prepareCompleted is not
/// raised. A player with neither clip nor url logs the same error with the reason "no clip or
/// url". A picture that cannot be decoded logs "VideoPlayer: cannot decode a frame: {0}" and its
/// request completes with an empty frame.
///
/// \code
///   auto& video = *screen->addComponent<engine::VideoPlayer>();
///   video.url = "Assets/Video/intro.mp4";
///   video.playOnAwake = false;
///   video.prepareCompleted.add([](engine::VideoPlayer& p) { p.play(); });
///   video.loopPointReached.add([](engine::VideoPlayer& p) { p.stop(); });
///   video.prepare();
/// \endcode
class VideoPlayer final : public Behaviour {
public:
    VideoPlayer() = default;
    ~VideoPlayer() override;

    /// The video to play; without one, `url`.
    std::shared_ptr<VideoClip> clip;
    /// A file path (relative: below the packaged data directory).
    std::string url;
    /// Go on from 0 at the end.
    bool isLooping = false;
    /// Play when enabled (added to an active object, or its object activated) with a clip or url.
    bool playOnAwake = true;
    /// 1 = normal speed; negative values are taken as 0.
    float playbackSpeed = 1.0f;
    /// APIOnly (pictures for code and RawImages only), or drawn on `targetCamera`.
    VideoRenderMode renderMode = VideoRenderMode::APIOnly;
    /// The camera a CameraFarPlane/CameraNearPlane player is drawn on.
    Ref<Camera> targetCamera;
    /// Opacity of the picture on the camera, 0..1.
    float targetCameraAlpha = 1.0f;

    /// Raised when a prepare() completes.
    CallbackList<VideoPlayer&> prepareCompleted;
    /// Raised at the end of each round (see the class documentation).
    CallbackList<VideoPlayer&> loopPointReached;
    /// Raised with the reason when the file cannot be prepared.
    CallbackList<VideoPlayer&, const std::string&> errorReceived;

    /// Opens and probes the clip or url on a worker. A file that cannot be opened (or neither a
    /// clip nor a url) is logged as an error and raises errorReceived with the reason, on the main
    /// thread; the player stays idle.
    void prepare();
    /// Plays, preparing first when needed (see the class documentation).
    void play();
    /// Holds the picture; a pending play() after a prepare is called off.
    void pause();
    /// Rewinds to 0 and closes the file.
    void stop();

    /// The file is open and probed (playing or not).
    [[nodiscard]] bool isPrepared() const noexcept {
        return state_ == State::Prepared || state_ == State::Playing;
    }
    /// Time moves on.
    [[nodiscard]] bool isPlaying() const noexcept { return state_ == State::Playing; }
    /// Prepared and not playing: paused, or not started yet.
    [[nodiscard]] bool isPaused() const noexcept { return state_ == State::Prepared; }

    /// Seconds into the video.
    [[nodiscard]] double time() const;
    /// Seeks (clamped to the video); ignored while not prepared.
    void setTime(double seconds);
    /// The frame shown at time(), from 0; -1 while not prepared.
    [[nodiscard]] std::int64_t frame() const;

    /// From the prepared file, else from `clip`, else 0.
    [[nodiscard]] std::uint64_t frameCount() const;
    /// Frames a second, from the prepared file, else from `clip`, else 0.
    [[nodiscard]] double frameRate() const;
    /// Seconds, from the prepared file, else from `clip`, else 0.
    [[nodiscard]] double length() const;
    /// Pixels across, from the prepared file, else from `clip`, else 0.
    [[nodiscard]] int width() const;
    /// Pixels down, from the prepared file, else from `clip`, else 0.
    [[nodiscard]] int height() const;

    /// The picture at time(), decoded on a worker. Completes at once with an empty frame when the
    /// player is not prepared.
    std::shared_ptr<VideoFrameRequest> requestFrame();
    /// The picture at time(), decoded now on the calling thread and made the latest: for a host
    /// that must show the frame of the current time whatever the machine's load (runs on the
    /// manual clock). False, logged as requestFrame() does, when it cannot be decoded; false
    /// without a log when the player is not prepared.
    bool decodeFrameNow();
    /// The latest picture that a request decoded, or nullptr.
    [[nodiscard]] std::shared_ptr<const VideoFrame> texture() const noexcept { return texture_; }

protected:
    /// Joins the engine's video system.
    void onCreated() override;
    /// Leaves it.
    void onDestroyed() override;
    /// Plays when playOnAwake is set and there is a clip or url.
    void onEnabled() override;
    /// Stops.
    void onDisabled() override;

private:
    friend class VideoSystem;
    enum class State { Idle, Preparing, Prepared, Playing };

    void finishPrepare(std::shared_ptr<VideoDecoder> decoder, const std::string& error);
    // The Completions phase: time moves on; loop points and the end.
    void advance(double now);

    State state_ = State::Idle;
    bool playWhenPrepared_ = false;
    std::uint64_t generation_ = 0;  // a stop() makes a pending prepare stale
    std::shared_ptr<VideoDecoder> decoder_;
    VideoInfo info_;
    double position_ = 0.0;
    double lastAdvance_ = 0.0;  // engine time up to which position_ has moved
    std::shared_ptr<const VideoFrame> texture_;
    VideoSystem* system_ = nullptr;
};

}  // namespace engine
