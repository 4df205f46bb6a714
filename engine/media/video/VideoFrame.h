// One decoded video picture in RGBA.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/frame/AsyncOperation.h"

namespace engine {

/// A picture of a video: width × height pixels, 4 bytes each (red, green, blue, alpha), rows top
/// to bottom. An empty frame (width 0) stands for "no picture".
struct VideoFrame {
    std::int64_t index = -1;  ///< frame number in the video, from 0
    /// Pixels across; 0 for no picture.
    int width = 0;
    /// Pixels down.
    int height = 0;
    /// width × height × 4 bytes, rows top to bottom.
    std::vector<std::uint8_t> rgba;

    /// Whether there is no picture.
    [[nodiscard]] bool empty() const noexcept { return width <= 0 || height <= 0; }
    /// The pixel at (x, y); all zero outside the picture.
    [[nodiscard]] std::array<std::uint8_t, 4> pixel(int x, int y) const noexcept {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
};

/// The answer to VideoPlayer::requestFrame(): completes on the main thread (the Completions phase
/// of a later frame) once a worker has decoded the picture. frame() is empty when decoding failed
/// or the player was not prepared.
class VideoFrameRequest final : public AsyncOperation {
public:
    /// The decoded picture; empty before completion and when decoding failed.
    [[nodiscard]] const VideoFrame& frame() const noexcept { return frame_; }
    /// Done, with a picture.
    [[nodiscard]] bool succeeded() const noexcept { return isDone() && !frame_.empty(); }

    /// Main thread.
    void finish(VideoFrame frame) {
        frame_ = std::move(frame);
        complete();
    }

private:
    VideoFrame frame_;
};

}  // namespace engine
