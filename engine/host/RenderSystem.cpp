/*
 * Ties scene drawing to the loop's Render phase from construction to destruction, so the loop and
 * the surface must outlive this object. Read-back sits between render() and present(), while the
 * picture is still there.
 */
#include "engine/host/RenderSystem.h"

#include "engine/frame/FrameLoop.h"
#include "engine/host/RenderSurface.h"

namespace engine {

RenderSystem::RenderSystem(FrameLoop& engine, RenderSurface& surface)
    : engine_(engine), surface_(surface), renderer_(surface) {
    engine_.addSystem(*this, {FramePhase::Render});
}

RenderSystem::~RenderSystem() {
    engine_.removeSystem(*this);
}

void RenderSystem::runPhase(FramePhase phase) {
    if (phase == FramePhase::Render) drawFrame();
}

void RenderSystem::drawFrame() {
    renderer_.render();
    const std::int64_t frame = engine_.time().frameCount;
    if (captureWhen && captureWhen(frame)) {
        capture_ = surface_.readPixels();
        if (onCapture) onCapture(capture_, frame);
    }
    surface_.present();
}

}  // namespace engine
