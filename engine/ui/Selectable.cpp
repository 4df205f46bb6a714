#include "engine/ui/Selectable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/AxisEventData.h"
#include "engine/input/BaseEventData.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Rect.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

/// Every control that exists, in the order they were made: the candidates of navigation.
std::vector<Selectable*>& allSelectables() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* all = new std::vector<Selectable*>;
    return *all;
}

/// The rect of `object` on the screen (the bounds of its corners as its canvas shows them), or
/// false when it has no rect transform.
bool screenRectOf(const SceneObject& object, Rect& out) {
    const auto* rect = object.getComponent<RectTransform>();
    if (rect == nullptr) return false;
    Canvas* canvas = Canvas::of(object);
    const Camera* camera = canvas != nullptr ? canvas->eventCamera() : nullptr;
    const std::array<glm::vec3, 4> corners = rect->worldCorners();
    glm::vec2 low = RectTransformUtility::worldToScreenPoint(camera, corners[0]);
    glm::vec2 high = low;
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p = RectTransformUtility::worldToScreenPoint(camera, corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    out = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    return true;
}

glm::vec2 vectorOf(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left: return {-1.0f, 0.0f};
        case MoveDirection::Right: return {1.0f, 0.0f};
        case MoveDirection::Up: return {0.0f, 1.0f};
        case MoveDirection::Down: return {0.0f, -1.0f};
        case MoveDirection::None: break;
    }
    return {0.0f, 0.0f};
}

}  // namespace

Selectable::Selectable() {
    allSelectables().push_back(this);
}

Selectable::~Selectable() {
    std::erase(allSelectables(), this);
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(sceneObject());
}

Selectable* Selectable::findSelectable(glm::vec2 direction) const {
    if (direction == glm::vec2(0.0f)) return nullptr;
    Rect own;
    if (!isAlive() || !screenRectOf(sceneObject(), own)) return nullptr;
    direction = glm::normalize(direction);
    // The point of the rect's outline the move leaves through: a control level with this one,
    // just beside it, is close; one overlapping it from behind is not ahead.
    const glm::vec2 toEdge = direction / std::max(std::abs(direction.x), std::abs(direction.y));
    const glm::vec2 from = own.center() + own.size() * 0.5f * toEdge;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* other : allSelectables()) {
        if (other == this || !other->navigable || !other->isAlive() || !other->isInteractable())
            continue;
        Rect rect;
        if (!screenRectOf(other->sceneObject(), rect)) continue;
        const glm::vec2 toward = rect.center() - from;
        const float ahead = glm::dot(direction, toward);
        if (ahead <= 0.0f) continue;
        const float score = ahead / glm::dot(toward, toward);
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

void Selectable::onMove(AxisEventData& data) {
    Selectable* next = findSelectable(vectorOf(data.moveDir));
    EventSystem* es = data.eventSystem();
    if (next == nullptr || es == nullptr) return;
    es->setSelectedGameObject(&next->sceneObject(), &data);
}

// Selection is the event system's to keep; a control shows it only once state colours exist.
void Selectable::onSelect(BaseEventData&) {}
void Selectable::onDeselect(BaseEventData&) {}

}  // namespace engine
