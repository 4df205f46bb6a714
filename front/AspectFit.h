// Keeps a UI rect at a width-to-height ratio inside its parent or over it: the intro's video
// letterboxed on any screen, the loading backgrounds covering it without being squeezed.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/ui/RectChangeListener.h"

namespace front {

/// On an object with a RectTransform. `aspectMode` 3 fits the rect inside its parent (the
/// largest rect of the ratio, centred: the parent's rest stays uncovered, the letterbox), 4
/// envelops the parent (the smallest rect of the ratio that covers it, centred, the overflow cut
/// by whatever clips the parent or the screen); any other value leaves the rect alone.
/// `aspectRatio` is width / height (clamped to 0.001..1000). The rect's anchors are stretched
/// over the parent, its anchored position set to 0 and its size delta to what the ratio needs,
/// whenever the component is switched on or the parent's size changes (a screen of another
/// shape, a resized window). A rect without a RectTransform is left alone.
///
/// The modes and fields are those of the usual engines' aspect ratio fitter, so that a scene
/// that names this type works the same when it names the engine's fitter instead.
///
/// \code
///   {"name": "Picture", "components": [{"type": "RectTransform"},
///       {"type": "AspectFit", "fields": {"aspectMode": 3, "aspectRatio": 1.7777778}}]}
/// \endcode
class AspectFit : public engine::Behaviour, public engine::RectChangeListener {
public:
    static constexpr int kFitInParent = 3;
    static constexpr int kEnvelopeParent = 4;

    /// A program that names this type only in data calls this once, so that the linker keeps
    /// the type's registration.
    static void keepRegistered();

    int aspectMode = 0;
    float aspectRatio = 1.0f;

    /// Places the rect now (the component does it by itself on the changes above).
    void fit();

    void onRectTransformDimensionsChange() override;

protected:
    void onEnabled() override;

private:
    bool fitting_ = false;
};

}  // namespace front
