// Test support for the event system: a raycaster over screen rects, and handlers that write the
// events they receive into a journal.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/AxisEventData.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTriggerType.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerInputModule.h"
#include "engine/input/Raycaster.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"

namespace lframe::test {

/// "object:Kind" entries, in delivery order.
inline std::vector<std::string> gEvents;

/// Hits the objects whose screen rect holds the point; later targets lie in front.
class RectRaycaster : public engine::Raycaster {
public:
    // One entry of the target list. The rect is given in the same screen coordinates as the point
    // passed to raycast(), so the object's own position plays no part in the hit.
    struct Target {
        engine::Ref<engine::SceneObject> object;
        engine::Rect rect;
    };
    std::vector<Target> targets;
    engine::RaycasterKind hitKind = engine::RaycasterKind::UI;

    // The order of calls is the stacking order: a target added later is reported ahead of those
    // added before it, whatever the object hierarchy says.
    void add(engine::SceneObject& object, engine::Rect rect) { targets.push_back({&object, rect}); }

    // Walks the targets backwards so that the front one comes first, and appends each hit instead
    // of stopping at the first. With a panel added before a button and a point inside both, the
    // results are the button, then the panel. The list is not cleared here, so hits already in it
    // stay.
    void raycast(glm::vec2 point, std::vector<engine::RaycastResult>& results) override {
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            // The reference is tested before it is used, so an entry without an object is skipped,
            // as is an object that is inactive itself or through a parent.
            if (!it->object || !it->object->activeInHierarchy() || !it->rect.contains(point))
                continue;
            engine::RaycastResult hit;
            hit.sceneObject = it->object;
            hit.module = this;
            // Taken before the push, so it equals the slot the hit is about to get: 0 for the
            // first in an empty list, 1 for the next.
            hit.index = static_cast<int>(results.size());
            hit.screenPosition = point;
            results.push_back(hit);
        }
    }
    // The rects are compared with the screen point directly, so there is no camera to convert
    // through.
    engine::Camera* eventCamera() override { return nullptr; }
    [[nodiscard]] engine::RaycasterKind kind() const override { return hitKind; }
};

/// What every journaling handler shares: its label, and an optional kind it throws on.
class Journaled : public engine::Behaviour {
public:
    std::string label;
    bool throwOn = false;
    // Has an effect only while throwOn is set.
    engine::EventTriggerType throwKind = engine::EventTriggerType::PointerClick;
    /// Update-selected arrives every frame; left out of the journal unless asked.
    bool journalUpdateSelected = false;

protected:
    // Writes the entry first and throws afterwards, so a handler that breaks still shows in the
    // journal as having been called. An empty label falls back to the object's name in the entry,
    // while the exception text uses the label as it is.
    void note(engine::EventTriggerType kind) {
        // This return also comes before the throw, so a throwKind of UpdateSelected takes effect
        // only when journalUpdateSelected is set too.
        if (kind == engine::EventTriggerType::UpdateSelected && !journalUpdateSelected) return;
        gEvents.push_back((label.empty() ? name() : label) + ":" +
                          std::string(engine::toString(kind)));
        if (throwOn && kind == throwKind) throw std::runtime_error(label + " handler broke");
    }
};

/// Handles every kind.
class AllEvents : public Journaled,
                  public engine::PointerEnterHandler,
                  public engine::PointerExitHandler,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::PointerClickHandler,
                  public engine::DragHandler,
                  public engine::DropHandler,
                  public engine::ScrollHandler,
                  public engine::UpdateSelectedHandler,
                  public engine::SelectHandler,
                  public engine::DeselectHandler,
                  public engine::MoveHandler,
                  public engine::InitializePotentialDragHandler,
                  public engine::BeginDragHandler,
                  public engine::EndDragHandler,
                  public engine::SubmitHandler,
                  public engine::CancelHandler {
public:
    using Kind = engine::EventTriggerType;
    // Copies in delivery order, since the handlers get the data by reference and later changes to
    // it must not alter what a test looks at. Select, submit and the other non-pointer events add
    // nothing here, so an index in this list differs from one in gEvents.
    std::vector<engine::PointerEventData> pointerData;
    std::vector<engine::AxisEventData> moves;

    void onPointerEnter(engine::PointerEventData& d) override { pointer(d, Kind::PointerEnter); }
    void onPointerExit(engine::PointerEventData& d) override { pointer(d, Kind::PointerExit); }
    void onPointerDown(engine::PointerEventData& d) override { pointer(d, Kind::PointerDown); }
    void onPointerUp(engine::PointerEventData& d) override { pointer(d, Kind::PointerUp); }
    void onPointerClick(engine::PointerEventData& d) override { pointer(d, Kind::PointerClick); }
    void onDrag(engine::PointerEventData& d) override { pointer(d, Kind::Drag); }
    void onDrop(engine::PointerEventData& d) override { pointer(d, Kind::Drop); }
    void onScroll(engine::PointerEventData& d) override { pointer(d, Kind::Scroll); }
    void onUpdateSelected(engine::BaseEventData&) override { note(Kind::UpdateSelected); }
    void onSelect(engine::BaseEventData&) override { note(Kind::Select); }
    void onDeselect(engine::BaseEventData&) override { note(Kind::Deselect); }
    // The copy is stored before note(), which may throw, so the data is kept in that case too.
    void onMove(engine::AxisEventData& d) override {
        moves.push_back(d);
        note(Kind::Move);
    }
    void onInitializePotentialDrag(engine::PointerEventData& d) override {
        pointer(d, Kind::InitializePotentialDrag);
    }
    void onBeginDrag(engine::PointerEventData& d) override { pointer(d, Kind::BeginDrag); }
    void onEndDrag(engine::PointerEventData& d) override { pointer(d, Kind::EndDrag); }
    void onSubmit(engine::BaseEventData&) override { note(Kind::Submit); }
    void onCancel(engine::BaseEventData&) override { note(Kind::Cancel); }

private:
    // Shared path of the pointer handlers: data first, then the journal entry, for the same reason
    // as in onMove().
    void pointer(engine::PointerEventData& d, Kind kind) {
        pointerData.push_back(d);
        note(kind);
    }
};

/// Handles pointer down, up and click only: no drags, no selection.
class PressOnly : public Journaled,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler,
                  public engine::PointerClickHandler {
public:
    void onPointerDown(engine::PointerEventData&) override {
        note(engine::EventTriggerType::PointerDown);
    }
    void onPointerUp(engine::PointerEventData&) override {
        note(engine::EventTriggerType::PointerUp);
    }
    void onPointerClick(engine::PointerEventData&) override {
        note(engine::EventTriggerType::PointerClick);
    }
};

/// Handles clicks only.
class ClickOnly : public Journaled, public engine::PointerClickHandler {
public:
    void onPointerClick(engine::PointerEventData&) override {
        note(engine::EventTriggerType::PointerClick);
    }
};

/// An object with an event system and its pointer input module.
inline engine::EventSystem& makeEventSystem(const std::string& name = "EventSystem") {
    // The module is the one component added here, yet the event system is then fetched from the
    // same object, so adding the module has to bring it along. The returned reference outlives the
    // local handle and relies on the scene to keep the object alive.
    auto object = engine::SceneObject::create(name);
    object->addComponent<engine::PointerInputModule>();
    return *object->getComponent<engine::EventSystem>();
}

}  // namespace lframe::test
