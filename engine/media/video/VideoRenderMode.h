// Where a video player's pictures are shown.
#pragma once

namespace engine {

/// Where the window host shows a VideoPlayer's picture. The numbers are the usual engines'
/// (RenderTexture and MaterialOverride, which need render textures and shaders, are not offered).
/// A UI RawImage can show any player's picture whatever its mode (RawImage::setVideoPlayer).
enum class VideoRenderMode : int {
    /// Behind everything `targetCamera` draws: right after the camera clears.
    CameraFarPlane = 0,
    /// In front of everything `targetCamera` draws.
    CameraNearPlane = 1,
    /// Nowhere on its own: the pictures are read through texture() or a RawImage.
    APIOnly = 4,
};

}  // namespace engine
