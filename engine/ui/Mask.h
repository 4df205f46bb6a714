// Sprite masks: the UI below an object is cut to where that object's graphic has alpha.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

/// Clips everything below its object to the shape of the graphic on the same object (usually
/// an Image with a sprite): children show only where that graphic's alpha is above 0 (its
/// texels' alpha × its colour's and tint's alpha × its canvas groups' alpha), through the
/// stencil buffer. `showMaskGraphic` false hides the mask graphic itself while it still cuts its
/// children. Sprite masks inside sprite masks cut to the overlap of their shapes; they mix with
/// rect masks. The shape is the graphic's mesh and main texture as the default UI shader sees
/// them: a custom material's fragment stage does not change it.
///
/// What the canvas update gives each graphic below (MaskClip.h): its stencil depth (the number
/// of sprite masks above it) and, for the mask graphic, that it is one; the mask's rect joins the
/// clip rectangle like a RectMask's, so what lies outside the rect is culled. Pointers: a
/// graphic below the mask is hit only inside the mask's rect (the shape's transparent parts
/// inside the rect still take pointers). Without an enabled graphic on its object, or disabled,
/// the mask cuts nothing; a mask graphic that draws nothing (no mesh, or its canvas groups'
/// alpha at 0) hides all its children. The stencil holds 8 bits: below 255 nested sprite masks,
/// deeper ones no longer narrow the shape (their rects still clip).
///
/// \code
///   auto& portrait = *frame->addComponent<engine::Image>();
///   portrait.setSprite(roundFrame);                  // opaque inside the circle
///   frame->addComponent<engine::Mask>()->showMaskGraphic = false;
/// \endcode
class Mask final : public Behaviour, public RaycastFilter {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    Mask();
    ~Mask() override;
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    bool showMaskGraphic = true;

    /// The enabled graphic on this object that gives the shape, or nullptr.
    [[nodiscard]] Graphic* graphic() const;
    /// Whether the mask cuts anything: enabled on an active object, with a graphic.
    [[nodiscard]] bool masks() const;

    [[nodiscard]] bool isRaycastLocationValid(glm::vec2 screenPoint,
                                              const Camera* eventCamera) const override;
};

}  // namespace engine
