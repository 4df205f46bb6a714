/*
 * Turns a screen size into a scale factor and writes it to the root canvas on the same object.
 * apply() picks the size to measure, scaleFactorFor() does the arithmetic, and nested canvases are
 * left alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace engine {

float CanvasScaler::scaleFactorFor(glm::vec2 screenSize) const noexcept {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    auto ratio = [](float screen, float reference) {
        return screen > 0.0f && reference > 0.0f ? screen / reference : 1.0f;
    };
    const float rx = ratio(screenSize.x, referenceResolution.x);
    const float ry = ratio(screenSize.y, referenceResolution.y);
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at t = 0.5 give 1,
    // where a linear blend would give 1.25.
    return std::exp2(std::log2(rx) + (std::log2(ry) - std::log2(rx)) * t);
}

void CanvasScaler::apply() {
    Canvas* canvas = sceneObject().getComponent<Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas()) return;
    if (canvas->renderMode == RenderMode::WorldSpace) {
        canvas->setScaleFactor(dynamicPixelsPerUnit);
        canvas->referencePixelsPerUnit = referencePixelsPerUnit;
        return;
    }
    glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A camera canvas without a camera reports overlay mode, so worldCamera is set when it is
    // dereferenced here.
    if (canvas->effectiveRenderMode() == RenderMode::ScreenSpaceCamera)
        screen = canvas->worldCamera->pixelRect().size();
    canvas->setScaleFactor(scaleFactorFor(screen));
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace engine
