// Content size fitters: a rect that takes the size its own layout asks for.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectChangeListener.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// What a content size fitter does along one axis. The numbers are the usual engines'.
enum class FitMode : int {
    /// The size is left alone.
    Unconstrained = 0,
    /// The rect takes its min size.
    MinSize = 1,
    /// The rect takes its preferred size.
    PreferredSize = 2,
};

/// Sizes its own rect, per axis, to the min or preferred size that the layout elements on its
/// object report (LayoutUtility: a layout group's totals, a text's or an image's own size), with
/// the anchors it has: a list's content with a VerticalLayoutGroup and a vertical
/// PreferredSize fit grows with its items; a label with one fits its text. The rect keeps its
/// pivot, so it grows away from it (a content pinned at its top grows downward).
///
/// It is a layout controller: it sizes the rect in the layout rebuild of its layout root
/// (LayoutRebuilder), before the groups on the same object place the children, and marks that
/// layout for rebuilding when one of its settings changes, it is switched on or off, or its
/// rect changes size from outside. A fitter on a child of a layout group fights the group for
/// the child's size: put it on the group's object instead.
///
/// \code
///   auto& fit = *content->addComponent<engine::ContentSizeFitter>();
///   fit.setVerticalFit(engine::FitMode::PreferredSize);
/// \endcode
class ContentSizeFitter final : public Behaviour,
                                public ILayoutController,
                                public RectChangeListener {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    [[nodiscard]] FitMode horizontalFit() const noexcept { return fit_[0]; }
    void setHorizontalFit(FitMode mode);
    [[nodiscard]] FitMode verticalFit() const noexcept { return fit_[1]; }
    void setVerticalFit(FitMode mode);

    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onRectTransformDimensionsChange() override;

private:
    void fitAlong(RectAxis axis);
    void setDirty();

    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
