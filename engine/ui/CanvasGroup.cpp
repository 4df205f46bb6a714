/*
 * Answers alpha, interaction and raycast queries by climbing from an object through its ancestors
 * and combining the enabled groups met, with no cached result. The three static queries share that
 * walk and differ in what they accumulate and whether they stop early.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/object/SceneObject.h"

namespace engine {
namespace {

/// Calls `visit` with every enabled group that applies to `object`, nearest first, until it
/// returns false.
template <class Visit>
void forEachGroup(const SceneObject& object, Visit&& visit) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        bool last = false;
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            last = last || g->ignoreParentGroups;
        }
        // Tested after the object's whole group list, so a sibling group still counts beside one
        // that ignores its parents.
        if (last) return;
    }
}

}  // namespace

void CanvasGroup::setAlpha(float alpha) noexcept {
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::effectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.4 give 0.2; with none, alpha stays 1.
        alpha *= g.alpha_;
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // The first false ends the walk, as no further group can undo it.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
