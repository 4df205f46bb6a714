// A video file and what probing it tells.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/media/video/VideoDecoder.h"

namespace engine {

/// A video file, probed with FFmpeg's libraries when opened: size, frame rate, frame count and
/// length. A VideoPlayer plays it. Clips are shared (std::shared_ptr).
///
/// Failure: open() logs an error ("VideoClip: cannot open {0}: {1}") and gives nullptr for a file
/// that is missing, has no video stream or no decoder.
///
/// \code
///   auto clip = engine::VideoClip::open("Assets/Video/intro.mp4");
///   if (clip) engine::Log::info("{0} frames at {1} fps", clip->frameCount(), clip->frameRate());
/// \endcode
class VideoClip {
public:
    /// Null (logged as an error) for a file that is missing, has no video stream or no decoder,
    /// or when FFmpeg's libraries cannot be loaded.
    [[nodiscard]] static std::shared_ptr<VideoClip> open(const std::filesystem::path& path);

    /// A clip of `path` as already probed; open() makes them.
    VideoClip(std::filesystem::path path, VideoInfo info)
        : path_(std::move(path)), name_(path_.stem().string()), info_(info) {}

    /// The file.
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    /// The file name without its extension.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    /// Pixels across.
    [[nodiscard]] int width() const noexcept { return info_.width; }
    /// Pixels down.
    [[nodiscard]] int height() const noexcept { return info_.height; }
    /// Frames a second; 0 when the file does not say.
    [[nodiscard]] double frameRate() const noexcept { return info_.frameRate; }
    /// Frames in the video.
    [[nodiscard]] std::uint64_t frameCount() const noexcept { return info_.frameCount; }
    /// frameCount / frameRate in seconds; 0 when the rate is 0.
    [[nodiscard]] double length() const noexcept { return info_.length(); }
    /// All of the above.
    [[nodiscard]] const VideoInfo& info() const noexcept { return info_; }

private:
    std::filesystem::path path_;
    std::string name_;
    VideoInfo info_;
};

}  // namespace engine
