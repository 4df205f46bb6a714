// Canvas scalers: how large UI units are on the screen.
#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

/// How a scaler picks the scale factor. The numbers are the usual engines'.
enum class ScaleMode : int {
    /// The factor is `scaleFactor`, whatever the screen.
    ConstantPixelSize = 0,
    /// The factor follows the screen's size against `referenceResolution` (ScreenMatchMode).
    ScaleWithScreenSize = 1,
};

/// How ScaleWithScreenSize weighs width and height. The numbers are the usual engines'.
enum class ScreenMatchMode : int {
    /// 2^lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), matchWidthOrHeight):
    /// 0 follows the width, 1 the height, between them a geometric blend.
    MatchWidthOrHeight = 0,
    /// The smaller of the two ratios: the reference area fits the screen in both directions.
    Expand = 1,
    /// The larger of the two ratios: the reference area covers the screen.
    Shrink = 2,
};

/// Sets the scale factor of the canvas on its object, in the canvas update of every frame
/// (and in Canvas::forceUpdateCanvases()). Only a screen-space root canvas is scaled; for a
/// world-space canvas the scaler sets the canvas's scale factor to `dynamicPixelsPerUnit` (the
/// resolution text is made at) and leaves its size alone.
///
/// \code
///   auto& scaler = *canvasObject->addComponent<engine::CanvasScaler>();
///   scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
///   scaler.referenceResolution = {1920, 1080};
///   scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
///   float f = scaler.scaleFactorFor({1280, 720});   // 0.6667
/// \endcode
class CanvasScaler final : public Component {
public:
    /// Adding a scaler adds a Canvas to its object when there is none.
    using RequiredComponents = engine::RequiredComponents<Canvas>;

    /// How the factor is picked (ConstantPixelSize for a new scaler).
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize's factor. A value at or below 0 is refused by the canvas, which keeps
    /// its factor.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize: the screen size in pixels the UI is designed for.
    glm::vec2 referenceResolution{800.0f, 600.0f};
    /// ScaleWithScreenSize: how width and height are weighed.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height (clamped to 0..1 when used).
    float matchWidthOrHeight = 0.0f;
    /// Written into the canvas's Canvas::referencePixelsPerUnit, which sprites are sized by.
    float referencePixelsPerUnit = 100.0f;
    /// A world-space canvas's scale factor.
    float dynamicPixelsPerUnit = 1.0f;

    /// The factor this scaler gives a screen-space canvas on a screen of `screenSize` pixels.
    /// A reference or screen size at or below 0 on an axis counts as a ratio of 1 there.
    [[nodiscard]] float scaleFactorFor(glm::vec2 screenSize) const noexcept;
    /// Sets the canvas's factor (and referencePixelsPerUnit) now, as the canvas update does;
    /// nothing when the canvas on the object is not a root canvas.
    void apply();
};

}  // namespace engine
