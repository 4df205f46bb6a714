/*
 * Spreads objects along an arc in two stages: Init records the children of the root, and
 * ResetLayout filters them by active state and positions the rest. Showing or hiding a child
 * therefore needs ResetLayout alone, while an added child stays unknown until Init runs again.
 */
#include "ui/LRoundLayout.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"

namespace lframe {

ENGINE_COMPONENT(LRoundLayout) {
    type.field("Angle", &LRoundLayout::Angle)
        .field("CenterDistance", &LRoundLayout::CenterDistance)
        .field("PreferAngle", &LRoundLayout::PreferAngle)
        .field("LayoutRoot", &LRoundLayout::LayoutRoot)
        .field("LayoutCenter", &LRoundLayout::LayoutCenter)
        .operation("Init", &LRoundLayout::Init)
        .operation("ResetLayout", &LRoundLayout::ResetLayout);
}

void LRoundLayout::Init() {
    RoundTransforms.clear();
    if (engine::SceneObject* root = LayoutRoot.get())
        for (engine::Transform* child : root->transform().children())
            RoundTransforms.emplace_back(&child->sceneObject());
    ResetLayout();
}

void LRoundLayout::ResetLayout() {
    ActiveTransforms.clear();
    for (const auto& t : RoundTransforms)
        if (t && t->activeSelf()) ActiveTransforms.push_back(t);
    const int n = static_cast<int>(ActiveTransforms.size());
    if (n == 0) return;
    float step = 0.0f;
    // With Angle 90 and PreferAngle 20, four children need 80, so the step is 20 and the angles
    // run 30, 10, -10, -30. Six would need 120, so the step becomes 90 / 5 = 18, starting at 45.
    // The n > 1 test avoids dividing by zero.
    if (Angle > PreferAngle * static_cast<float>(n))
        step = PreferAngle;
    else if (n > 1)
        step = Angle / static_cast<float>(n - 1);
    float angle = step * static_cast<float>(n - 1) * 0.5f;
    const glm::vec3 center =
        LayoutCenter ? LayoutCenter->transform().localPosition() : glm::vec3(0.0f);
    for (const auto& t : ActiveTransforms) {
        // A positive angle about +z turns the up vector towards negative x, so the first child
        // lands on that side and later ones follow towards positive x.
        const glm::quat rotation = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
        t->transform().setLocalRotation(rotation);
        t->transform().setLocalPosition(rotation * glm::vec3(0.0f, CenterDistance, 0.0f) + center);
        angle -= step;
    }
}

void LRoundLayout::Test() {
    Init();
    ResetLayout();
}

}  // namespace lframe
