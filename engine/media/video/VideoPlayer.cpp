// Video players: preparing on a worker, time on the engine clock, pictures on request.
#include "engine/media/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/detail/MediaTime.h"
#include "engine/media/video/VideoClip.h"
#include "engine/media/video/VideoSystem.h"
#include "engine/object/Ref.h"
#include "engine/platform/Application.h"

namespace engine {

// Moves a player through the states Idle, Preparing, Prepared and Playing. File opening and
// requested decoding run on a worker, whose result is posted to the main-thread queue, and state_,
// position_ and texture_ change only in the posted part. VideoSystem calls advance() once per
// frame, which turns elapsed engine time into position_, and frame() derives from that the picture
// number to decode. stop() raises generation_, so an open still under way is dropped when it
// arrives.
VideoPlayer::~VideoPlayer() {
    if (system_ != nullptr) system_->remove(*this);
}

void VideoPlayer::onCreated() {
    if (system_ == nullptr) MediaSystems::current().video().add(*this);
}

void VideoPlayer::onDestroyed() {
    if (system_ != nullptr) system_->remove(*this);
}

void VideoPlayer::onEnabled() {
    // A player added in code gets its clip after this; only one set up beforehand plays.
    if (playOnAwake && (clip || !url.empty())) play();
}

void VideoPlayer::onDisabled() {
    stop();
}

// Does nothing outside Idle, so repeated calls queue one open. A set clip wins over url.
void VideoPlayer::prepare() {
    if (state_ != State::Idle) return;
    std::filesystem::path path = clip ? clip->path() : std::filesystem::path(url);
    // A scene names its video below the packaged data, wherever the host put that.
    if (!clip && !path.empty() && path.is_relative()) path = Application::packagedDataPath() / path;
    if (path.empty()) {
        Log::error("VideoPlayer: cannot prepare {0}: {1}", name(), "no clip or url");
        errorReceived.invoke(*this, "no clip or url");
        return;
    }
    state_ = State::Preparing;
    FrameLoop& engine = FrameLoop::instance();
    MainThreadQueue* queue = &engine.mainThreadQueue();
    // The handle and the generation are read on the main thread only, when the result arrives.
    engine.workers().run([queue, path, self = Ref<VideoPlayer>(this), generation = generation_] {
        std::string error;
        std::shared_ptr<VideoDecoder> decoder = VideoDecoder::open(path, error);
        if (!decoder) error = path.string() + ": " + error;
        queue->post([self, generation, decoder = std::move(decoder), error] {
            VideoPlayer* player = self.get();
            // With generation_ 0 at prepare(), a stop() makes it 1; the late result still carries
            // 0 and is dropped, even if a second prepare() is already running.
            if (player == nullptr || player->generation_ != generation) return;
            player->finishPrepare(decoder, error);
        });
    });
}

void VideoPlayer::finishPrepare(std::shared_ptr<VideoDecoder> decoder, const std::string& error) {
    if (!decoder) {
        // Back to Idle before the callback, so that a handler may set another url and call
        // prepare() at once.
        state_ = State::Idle;
        playWhenPrepared_ = false;
        Log::error("VideoPlayer: cannot prepare {0}: {1}", name(), error);
        errorReceived.invoke(*this, error);
        return;
    }
    decoder_ = std::move(decoder);
    info_ = decoder_->info();
    state_ = State::Prepared;
    position_ = 0.0;
    lastAdvance_ = media::now();
    prepareCompleted.invoke(*this);
    // The callbacks may have played or stopped the player meanwhile.
    if (playWhenPrepared_ && state_ == State::Prepared) play();
    playWhenPrepared_ = false;
}

void VideoPlayer::play() {
    switch (state_) {
        case State::Idle:
            playWhenPrepared_ = true;
            prepare();
            break;
        case State::Preparing: playWhenPrepared_ = true; break;
        case State::Prepared:
            // A player that ran to its end rests at position_ == length(), so playing again starts
            // over. With an unknown length (0) the position is kept.
            if (length() > 0.0 && position_ >= length()) position_ = 0.0;
            state_ = State::Playing;
            // Restarts the measurement, or the time spent paused would be added to position_ by
            // the next advance().
            lastAdvance_ = media::now();
            break;
        case State::Playing: break;
    }
}

void VideoPlayer::pause() {
    if (state_ == State::Playing) state_ = State::Prepared;
    if (state_ == State::Preparing) playWhenPrepared_ = false;
}

void VideoPlayer::stop() {
    state_ = State::Idle;
    playWhenPrepared_ = false;
    ++generation_;
    // Drops only the player's share: a requestFrame() job still running holds its own and keeps
    // the file open until it is done.
    decoder_.reset();
    position_ = 0.0;
}

void VideoPlayer::advance(double now) {
    if (state_ != State::Playing) return;
    // Both factors are held at 0 or above, so position_ never runs backwards here. A step of 0.02
    // s at speed 2 adds 0.04 s.
    position_ += std::max(0.0, now - lastAdvance_) * std::max(0.0f, playbackSpeed);
    lastAdvance_ = now;
    const double end = length();
    // Without a known length there is no end to reach, and time just runs on.
    if (end <= 0.0 || position_ < end) return;
    if (isLooping) {
        // Keeps the overshoot, so looping does not drift: with a length of 10, position 10.25
        // becomes 0.25.
        position_ = std::fmod(position_, end);
    } else {
        position_ = end;
        state_ = State::Prepared;
    }
    // Raised last, with position and state settled, so a handler may call play(), stop() or
    // setTime() and have it stick.
    loopPointReached.invoke(*this);
}

double VideoPlayer::time() const {
    return position_;
}

void VideoPlayer::setTime(double seconds) {
    if (!isPrepared()) return;
    position_ = std::clamp(seconds, 0.0, length());
    lastAdvance_ = media::now();
}

// At 25 fps, 1.5 s gives 37.5 and so frame 37. In a video of 100 frames, position 4.0 (the end)
// gives 100, held to 99, the last picture. A frame rate of 0 gives frame 0.
std::int64_t VideoPlayer::frame() const {
    if (!isPrepared() || info_.frameCount == 0) return -1;
    const auto last = static_cast<std::int64_t>(info_.frameCount) - 1;
    // A hair of slack so that a time of exactly n / rate shows frame n despite rounding.
    const auto at = static_cast<std::int64_t>(std::floor(position_ * info_.frameRate + 1e-6));
    return std::clamp<std::int64_t>(at, 0, last);
}

std::uint64_t VideoPlayer::frameCount() const {
    return isPrepared() ? info_.frameCount : clip ? clip->frameCount() : 0;
}

double VideoPlayer::frameRate() const {
    return isPrepared() ? info_.frameRate : clip ? clip->frameRate() : 0.0;
}

double VideoPlayer::length() const {
    return isPrepared() ? info_.length() : clip ? clip->length() : 0.0;
}

int VideoPlayer::width() const {
    return isPrepared() ? info_.width : clip ? clip->width() : 0;
}

int VideoPlayer::height() const {
    return isPrepared() ? info_.height : clip ? clip->height() : 0;
}

// Blocks the caller, also while a worker is decoding on the same decoder, since its calls are
// serialised by a lock.
bool VideoPlayer::decodeFrameNow() {
    if (!isPrepared() || !decoder_) return false;
    VideoFrame picture;
    std::string error;
    if (!decoder_->decode(frame(), picture, error) || picture.empty()) {
        Log::error("VideoPlayer: cannot decode a frame: {0}", error);
        return false;
    }
    // A new object replaces the old one, so whoever still holds the earlier texture() keeps an
    // unchanged picture.
    texture_ = std::make_shared<const VideoFrame>(std::move(picture));
    return true;
}

std::shared_ptr<VideoFrameRequest> VideoPlayer::requestFrame() {
    auto request = std::make_shared<VideoFrameRequest>();
    if (!isPrepared() || !decoder_) {
        request->finish({});
        return request;
    }
    FrameLoop& engine = FrameLoop::instance();
    MainThreadQueue* queue = &engine.mainThreadQueue();
    engine.workers().run(
        [queue, request, decoder = decoder_, index = frame(), self = Ref<VideoPlayer>(this)] {
            VideoFrame picture;
            std::string error;
            // Clears whatever a failed decode left behind, as emptiness is the sign of failure
            // from here on.
            if (!decoder->decode(index, picture, error)) picture = {};
            queue->post([request, self, error, picture = std::move(picture)]() mutable {
                if (picture.empty()) {
                    Log::error("VideoPlayer: cannot decode a frame: {0}", error);
                } else if (VideoPlayer* player = self.get()) {
                    // Copied, because the request takes the original below. texture_ is set first,
                    // so code resumed by the finished request already sees the new picture.
                    player->texture_ = std::make_shared<const VideoFrame>(picture);
                }
                // Runs on failure and for a destroyed player too, so nobody waits on the request
                // forever.
                request->finish(std::move(picture));
            });
        });
    return request;
}

}  // namespace engine
