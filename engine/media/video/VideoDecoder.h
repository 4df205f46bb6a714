// Reading a video file with FFmpeg's libraries: its facts, and any picture by frame number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/media/video/VideoFrame.h"

namespace engine {

/// What probing a video file tells.
struct VideoInfo {
    /// Pixels across.
    int width = 0;
    /// Pixels down.
    int height = 0;
    double frameRate = 0.0;  ///< frames per second; 0 when the file does not say
    /// Frames in the video (its packets counted when the container does not store it).
    std::uint64_t frameCount = 0;
    /// frameCount / frameRate in seconds, 0 when the rate is 0.
    [[nodiscard]] double length() const noexcept {
        return frameRate > 0.0 ? static_cast<double>(frameCount) / frameRate : 0.0;
    }
};

/// An open video file (libavformat, libavcodec, libswscale). Decoding is blocking and meant for a
/// worker thread; calls on one decoder are serialised by its own lock, so it may be shared
/// between jobs. Reading frames in order decodes forward; a jump seeks to the key frame before it.
///
/// Failure: open() gives nullptr and the reason in `error`; decode() gives false and the reason.
/// Nothing is logged here: the caller decides.
///
/// \code
///   std::string error;
///   auto decoder = engine::VideoDecoder::open("intro.mp4", error);
///   engine::VideoFrame frame;
///   if (decoder && decoder->decode(30, frame, error)) use(frame.pixel(0, 0));
/// \endcode
class VideoDecoder {
public:
    /// Opens `path` for decoding; nullptr with the reason in `error` for a file that is missing,
    /// has no video stream or no decoder, or when FFmpeg's libraries cannot be loaded.
    [[nodiscard]] static std::unique_ptr<VideoDecoder> open(const std::filesystem::path& path,
                                                            std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// What the file says of itself.
    [[nodiscard]] const VideoInfo& info() const noexcept { return info_; }

    /// Decodes frame `index` (clamped to the video) into `out` as RGBA.
    bool decode(std::int64_t index, VideoFrame& out, std::string& error);

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    VideoInfo info_;
    std::mutex mutex_;
};

}  // namespace engine
