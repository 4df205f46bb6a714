/*
 * Keeps a control's visible state in step with pointer, selection and interactability, and moves
 * the selection between controls. Event handlers set flags and call refreshState(), which picks
 * one state from them and has showState() apply it to the target graphic when it differs from the
 * one shown. For a move, onMove() asks a find method for the neighbour, and findSelectable()
 * scores the controls on a list shared by all instances, comparing their rectangles on the screen.
 * The constructor and destructor maintain that list.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/AxisEventData.h"
#include "engine/input/BaseEventData.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Rect.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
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
    // Both bounds start from a real corner, not from zero, so the origin does not stretch the box.
    // All four corners count because a rotated rect may have any of them outermost.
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

Color colorFor(const ColorBlock& colors, SelectionState state) {
    switch (state) {
        case SelectionState::Normal: return colors.normalColor;
        case SelectionState::Highlighted: return colors.highlightedColor;
        case SelectionState::Pressed: return colors.pressedColor;
        case SelectionState::Selected: return colors.selectedColor;
        case SelectionState::Disabled: return colors.disabledColor;
    }
    return colors.normalColor;
}

Ref<Sprite> spriteFor(const SpriteState& sprites, SelectionState state) {
    switch (state) {
        case SelectionState::Normal: return nullptr;
        case SelectionState::Highlighted: return sprites.highlightedSprite;
        case SelectionState::Pressed: return sprites.pressedSprite;
        case SelectionState::Selected: return sprites.selectedSprite;
        case SelectionState::Disabled: return sprites.disabledSprite;
    }
    return nullptr;
}

}  // namespace

Selectable::Selectable() {
    allSelectables().push_back(this);
}

Selectable::~Selectable() {
    // A pointer left behind here would be dereferenced by the next findSelectable() of another
    // control.
    std::erase(allSelectables(), this);
}

void Selectable::setInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    refreshState();
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(sceneObject());
}

bool Selectable::canBeSelected() const {
    return isInteractable() && navigation_.mode != NavigationMode::None;
}

void Selectable::setTransition(Transition transition) {
    if (transition_ == transition) return;
    // Has to run before transition_ changes, as clearState() undoes only the effect of the
    // transition now set.
    clearState();
    transition_ = transition;
    refreshState(true);
}

void Selectable::setColors(const ColorBlock& colors) {
    colors_ = colors;
    // Instant, because the state itself has not changed and a plain refresh would return early
    // without showing the new colours.
    refreshState(true);
}

void Selectable::setSpriteState(const SpriteState& sprites) {
    sprites_ = sprites;
    refreshState(true);
}

SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a control that is selected and under the pointer reads Selected,
    // and a press outranks both.
    if (!isInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::refreshState(bool instant) {
    if (!isAlive() || !isActiveAndEnabled()) return;
    const SelectionState state = currentSelectionState();
    // onUpdate() comes here again and again; without this check it would start a new cross-fade
    // every time.
    if (!instant && shown_ && state == shownState_) return;
    showState(state, instant);
    shown_ = true;
    shownState_ = state;
}

void Selectable::showState(SelectionState state, bool instant) {
    Graphic* graphic = targetGraphic.get();
    if (graphic == nullptr) return;
    switch (transition_) {
        case Transition::ColorTint: {
            const Color c = colorFor(colors_, state);
            const float k = colors_.colorMultiplier;
            graphic->crossFadeColor({c.r * k, c.g * k, c.b * k, c.a * k},
                                    instant ? 0.0f : colors_.fadeDuration);
            break;
        }
        case Transition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(graphic))
                image->setOverrideSprite(spriteFor(sprites_, state));
            break;
        case Transition::None: break;
    }
}

void Selectable::clearState() {
    // Forgets the shown state, so the next refresh applies its state even if it equals the last
    // one.
    shown_ = false;
    Graphic* graphic = targetGraphic.get();
    if (graphic == nullptr) return;
    if (transition_ == Transition::ColorTint) graphic->crossFadeColor(Color::white, 0.0f);
    if (transition_ == Transition::SpriteSwap)
        if (auto* image = dynamic_cast<Image*>(graphic)) image->setOverrideSprite(nullptr);
}

void Selectable::onEnabled() {
    refreshState(true);
}

void Selectable::onDisabled() {
    // Dropped here so that a control enabled again does not start out pressed, highlighted or
    // selected from before.
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    clearState();
}

void Selectable::onUpdate() {
    // Canvas groups change interactable without telling anyone.
    if (transition_ != Transition::None) refreshState();
}

Selectable* Selectable::findSelectable(glm::vec2 direction) const {
    if (direction == glm::vec2(0.0f)) return nullptr;
    Rect own;
    if (!isAlive() || !screenRectOf(sceneObject(), own)) return nullptr;
    direction = glm::normalize(direction);
    // The point of the rect's outline the move leaves through: a control level with this one,
    // just beside it, is close; one overlapping it from behind is not ahead.
    const glm::vec2 toEdge = direction / std::max(std::abs(direction.x), std::abs(direction.y));
    // For (1, 0) this is the middle of the right edge; for an even diagonal, toEdge is (1, 1) and
    // this is the upper right corner.
    const glm::vec2 from = own.center() + own.size() * 0.5f * toEdge;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* other : allSelectables()) {
        // Controls enter the list when constructed, so those that are off, not alive or out of
        // navigation are sorted out here. isAlive() is tested before isInteractable(), which reads
        // the scene object.
        if (other == this || other->navigation_.mode == NavigationMode::None || !other->isAlive() ||
            !other->isInteractable())
            continue;
        Rect rect;
        if (!screenRectOf(other->sceneObject(), rect)) continue;
        const glm::vec2 toward = rect.center() - from;
        const float ahead = glm::dot(direction, toward);
        // Also keeps the division below from meeting zero: a centre exactly at the starting point
        // gives ahead = 0.
        if (ahead <= 0.0f) continue;
        // This is the cosine of the angle off the direction divided by the distance, so near and
        // straight ahead wins. A centre 100 ahead scores 100 / 10000 = 0.01; one 100 ahead and 100
        // aside scores 100 / 20000 = 0.005.
        const float score = ahead / glm::dot(toward, toward);
        // On a tie the control made earlier stays, as the comparison is strict.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

Selectable* Selectable::findSelectableOnLeft() const {
    // An explicit link is returned as it is, even when empty, with no search in its place;
    // onMove() checks the target.
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnLeft.get();
    if (navigation_.mode == NavigationMode::Horizontal ||
        navigation_.mode == NavigationMode::Automatic)
        return findSelectable({-1.0f, 0.0f});
    return nullptr;
}

Selectable* Selectable::findSelectableOnRight() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnRight.get();
    if (navigation_.mode == NavigationMode::Horizontal ||
        navigation_.mode == NavigationMode::Automatic)
        return findSelectable({1.0f, 0.0f});
    return nullptr;
}

Selectable* Selectable::findSelectableOnUp() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnUp.get();
    if (navigation_.mode == NavigationMode::Vertical ||
        navigation_.mode == NavigationMode::Automatic)
        return findSelectable({0.0f, 1.0f});
    return nullptr;
}

Selectable* Selectable::findSelectableOnDown() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnDown.get();
    if (navigation_.mode == NavigationMode::Vertical ||
        navigation_.mode == NavigationMode::Automatic)
        return findSelectable({0.0f, -1.0f});
    return nullptr;
}

void Selectable::onMove(AxisEventData& data) {
    Selectable* next = nullptr;
    switch (data.moveDir) {
        case MoveDirection::Left: next = findSelectableOnLeft(); break;
        case MoveDirection::Right: next = findSelectableOnRight(); break;
        case MoveDirection::Up: next = findSelectableOnUp(); break;
        case MoveDirection::Down: next = findSelectableOnDown(); break;
        case MoveDirection::None: break;
    }
    EventSystem* es = data.eventSystem();
    // findSelectable() has filtered its result, but an explicit target comes here untested. The
    // find methods are virtual, and an override may return nullptr to keep a move for itself, as
    // Scrollbar does.
    if (next == nullptr || es == nullptr || !next->isAlive() || !next->isInteractable()) return;
    es->setSelectedSceneObject(&next->sceneObject(), &data);
}

void Selectable::onSelect(BaseEventData&) {
    hasSelection_ = true;
    refreshState();
}

void Selectable::onDeselect(BaseEventData&) {
    hasSelection_ = false;
    refreshState();
}

void Selectable::onPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    refreshState();
}

void Selectable::onPointerExit(PointerEventData&) {
    // pointerDown_ stays set, so a control pressed and then left by the pointer keeps the Pressed
    // look until the button is released.
    pointerInside_ = false;
    refreshState();
}

void Selectable::onPointerDown(PointerEventData& data) {
    if (data.button != MouseButton::Left) return;
    pointerDown_ = true;
    refreshState();
}

void Selectable::onPointerUp(PointerEventData& data) {
    // Matches onPointerDown(): releasing another button must not end a left press.
    if (data.button != MouseButton::Left) return;
    pointerDown_ = false;
    refreshState();
}

}  // namespace engine
