// Aspect ratio fitters: a rect kept at a width-to-height ratio.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectChangeListener.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// How an aspect ratio fitter keeps its ratio. The numbers are the usual engines'.
enum class AspectMode : int {
    /// The rect is left alone.
    None = 0,
    /// The height follows the width: height = width / aspectRatio.
    WidthControlsHeight = 1,
    /// The width follows the height: width = height × aspectRatio.
    HeightControlsWidth = 2,
    /// The largest rect of the ratio inside the parent's rect, centred in it.
    FitInParent = 3,
    /// The smallest rect of the ratio that covers the parent's rect, centred on it.
    EnvelopeParent = 4,
};

/// Keeps its rect at `aspectRatio` (width / height, clamped to 0.001..1000). In the Fit and
/// Envelope modes it stretches the rect's anchors over the whole parent, puts its anchored
/// position at 0 (the rect's pivot on the parent's matching point: a centred pivot centres it)
/// and sets its size delta, so the rect follows the parent's size; in the other two it sets one
/// axis of the size with the anchors the rect has.
///
/// Like the content size fitter it is a layout controller: it sizes the rect in the layout
/// rebuild of its layout root, and marks that layout for rebuilding when a setting changes, it
/// is switched on, or the rect changes size (with stretched anchors: the parent's does).
///
/// \code
///   auto& fit = *video->addComponent<engine::AspectRatioFitter>();
///   fit.setAspectMode(engine::AspectMode::FitInParent);
///   fit.setAspectRatio(16.0f / 9.0f);     // letterboxed in any window
/// \endcode
class AspectRatioFitter final : public Behaviour,
                                public ILayoutController,
                                public RectChangeListener {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    [[nodiscard]] AspectMode aspectMode() const noexcept { return mode_; }
    void setAspectMode(AspectMode mode);
    [[nodiscard]] float aspectRatio() const noexcept { return ratio_; }
    void setAspectRatio(float ratio);

    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

protected:
    void onEnabled() override;
    void onRectTransformDimensionsChange() override;

private:
    void setDirty();

    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
};

}  // namespace engine
