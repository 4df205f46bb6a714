// Canvas groups: alpha, interaction and raycast blocking for a whole subtree of UI.
#pragma once

#include "engine/object/Component.h"

namespace engine {

class SceneObject;

/// Settings for everything on its object and below it, combined with the groups above:
/// - `alpha` multiplies down the tree (0..1); alpha 0 alone hides but does not stop raycasts;
/// - `interactable` false anywhere above makes every control inside non-interactable;
/// - `blocksRaycasts` false anywhere above takes the subtree out of UI raycasts;
/// - `ignoreParentGroups` stops the combination at this group: groups above it do not count.
/// A disabled group counts as absent. The effective values are read from the tree when asked,
/// so changes take effect at once.
///
/// \code
///   auto& group = *form->addComponent<engine::CanvasGroup>();
///   group.setAlpha(0.0f);
///   group.interactable = false;
///   group.blocksRaycasts = false;     // hidden, inert and transparent to pointers
///   bool can = engine::CanvasGroup::allowsInteraction(buttonObject);   // false
/// \endcode
class CanvasGroup final : public Component {
public:
    /// The settings the class documentation lists (a new group: interactable, blocking
    /// raycasts, combined with the groups above).
    /// @{
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    /// @}

    /// The group's own alpha (1 for a new group); kept within 0..1, NaN counts as 0.
    /// @{
    [[nodiscard]] float alpha() const noexcept { return alpha_; }
    void setAlpha(float alpha) noexcept;
    /// @}

    /// The product of the alphas of the groups that apply to `object`.
    [[nodiscard]] static float effectiveAlpha(const SceneObject& object);
    /// False when a group that applies to `object` is not interactable.
    [[nodiscard]] static bool allowsInteraction(const SceneObject& object);
    /// False when a group that applies to `object` does not block raycasts.
    [[nodiscard]] static bool allowsRaycasts(const SceneObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
