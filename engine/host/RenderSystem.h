// Drawing every frame: the scene renderer run at the end of phase Render, then the picture shown.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/frame/EngineSystem.h"
#include "engine/host/SceneRenderer.h"
#include "engine/text/RgbaImage.h"

namespace engine {

class FrameLoop;
class RenderSurface;

/// Adds itself to `engine` for phase Render when made (after the canvas update, which the
/// engine runs first in that phase) and takes itself out when destroyed. Every frame it draws
/// the scene on the surface (SceneRenderer), keeps the picture when asked (before it is shown,
/// so a window's picture can be read), and presents it.
///
/// Captures: with `captureWhen` set, each frame whose frame count it accepts is read back and
/// handed to `onCapture` (what the host writes as screenshots); lastCapture() keeps the latest.
///
/// \code
///   engine::OffscreenSurface surface(1280, 720);
///   engine::RenderSystem rendering(engine, surface);
///   rendering.captureWhen = [](std::int64_t frame) { return frame % 60 == 0; };
///   rendering.onCapture = [](const engine::RgbaImage& picture, std::int64_t frame) { save(picture,
///   frame); }; engine.step(1.0 / 60, 120);
/// \endcode
class RenderSystem final : public EngineSystem {
public:
    RenderSystem(FrameLoop& engine, RenderSurface& surface);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    std::function<bool(std::int64_t frameCount)> captureWhen;
    std::function<void(const RgbaImage& picture, std::int64_t frameCount)> onCapture;

    [[nodiscard]] SceneRenderer& renderer() noexcept { return renderer_; }
    /// The latest captured picture (empty before the first).
    [[nodiscard]] const RgbaImage& lastCapture() const noexcept { return capture_; }
    /// Draws, captures and presents now (runPhase does it in phase Render).
    void drawFrame();

    void runPhase(FramePhase phase) override;

private:
    FrameLoop& engine_;
    RenderSurface& surface_;
    SceneRenderer renderer_;
    RgbaImage capture_;
};

}  // namespace engine
