/*
 * Delivers an event to the components of one object, testing each with dynamic_cast for the
 * handler interface of the event's kind. getEventHandler() climbs from a target to the nearest
 * object that canHandle() accepts, and executeHierarchy() then runs execute() there. execute()
 * collects the handlers first and calls them through dispatch(), which pairs the kind with its
 * interface method. handles() and dispatch() repeat the same list of kinds, so a new kind has to
 * be added to both.
 */
#include "engine/input/ExecuteEvents.h"

#include <vector>

#include "engine/input/AxisEventData.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

using Kind = EventTriggerType;

// Handler and Data are deduced from the method pointer, so each case in dispatch() names only the
// method. Both casts are checked at run time: a move event sent with a plain BaseEventData, for
// instance, reaches no MoveHandler, is logged and counts as not handled.
template <class Handler, class Data>
bool callAs(Component& c, BaseEventData& data, Kind kind, void (Handler::*method)(Data&)) {
    // A cross cast: the interfaces do not derive from Component, and only the object's full type
    // joins the two.
    auto* handler = dynamic_cast<Handler*>(&c);
    if (handler == nullptr) return false;
    auto* typed = dynamic_cast<Data*>(&data);
    if (typed == nullptr) {
        Log::error("{0} sent to {1} with data of another type", toString(kind), c.name());
        return false;
    }
    (handler->*method)(*typed);
    return true;
}

/// Calls the kind's method when `c` implements it; false when it does not.
bool dispatch(Component& c, BaseEventData& data, Kind kind) {
    switch (kind) {
        case Kind::PointerEnter: return callAs(c, data, kind, &PointerEnterHandler::onPointerEnter);
        case Kind::PointerExit: return callAs(c, data, kind, &PointerExitHandler::onPointerExit);
        case Kind::PointerDown: return callAs(c, data, kind, &PointerDownHandler::onPointerDown);
        case Kind::PointerUp: return callAs(c, data, kind, &PointerUpHandler::onPointerUp);
        case Kind::PointerClick: return callAs(c, data, kind, &PointerClickHandler::onPointerClick);
        case Kind::Drag: return callAs(c, data, kind, &DragHandler::onDrag);
        case Kind::Drop: return callAs(c, data, kind, &DropHandler::onDrop);
        case Kind::Scroll: return callAs(c, data, kind, &ScrollHandler::onScroll);
        case Kind::UpdateSelected:
            return callAs(c, data, kind, &UpdateSelectedHandler::onUpdateSelected);
        case Kind::Select: return callAs(c, data, kind, &SelectHandler::onSelect);
        case Kind::Deselect: return callAs(c, data, kind, &DeselectHandler::onDeselect);
        case Kind::Move: return callAs(c, data, kind, &MoveHandler::onMove);
        case Kind::InitializePotentialDrag:
            return callAs(c, data, kind,
                          &InitializePotentialDragHandler::onInitializePotentialDrag);
        case Kind::BeginDrag: return callAs(c, data, kind, &BeginDragHandler::onBeginDrag);
        case Kind::EndDrag: return callAs(c, data, kind, &EndDragHandler::onEndDrag);
        case Kind::Submit: return callAs(c, data, kind, &SubmitHandler::onSubmit);
        case Kind::Cancel: return callAs(c, data, kind, &CancelHandler::onCancel);
    }
    // Reached for a number outside the enumeration. The switch has no default case, which lets
    // compilers warn when a kind is missing.
    return false;
}

bool takesPart(const Component& c) {
    return c.isAlive() && !c.isBeingDestroyed() && c.isActiveAndEnabled();
}

}  // namespace

// Tests the interface alone, whether or not the component is enabled; canHandle() and execute()
// add takesPart().
bool ExecuteEvents::handles(const Component& c, EventTriggerType kind) {
    switch (kind) {
        case Kind::PointerEnter: return dynamic_cast<const PointerEnterHandler*>(&c) != nullptr;
        case Kind::PointerExit: return dynamic_cast<const PointerExitHandler*>(&c) != nullptr;
        case Kind::PointerDown: return dynamic_cast<const PointerDownHandler*>(&c) != nullptr;
        case Kind::PointerUp: return dynamic_cast<const PointerUpHandler*>(&c) != nullptr;
        case Kind::PointerClick: return dynamic_cast<const PointerClickHandler*>(&c) != nullptr;
        case Kind::Drag: return dynamic_cast<const DragHandler*>(&c) != nullptr;
        case Kind::Drop: return dynamic_cast<const DropHandler*>(&c) != nullptr;
        case Kind::Scroll: return dynamic_cast<const ScrollHandler*>(&c) != nullptr;
        case Kind::UpdateSelected: return dynamic_cast<const UpdateSelectedHandler*>(&c) != nullptr;
        case Kind::Select: return dynamic_cast<const SelectHandler*>(&c) != nullptr;
        case Kind::Deselect: return dynamic_cast<const DeselectHandler*>(&c) != nullptr;
        case Kind::Move: return dynamic_cast<const MoveHandler*>(&c) != nullptr;
        case Kind::InitializePotentialDrag:
            return dynamic_cast<const InitializePotentialDragHandler*>(&c) != nullptr;
        case Kind::BeginDrag: return dynamic_cast<const BeginDragHandler*>(&c) != nullptr;
        case Kind::EndDrag: return dynamic_cast<const EndDragHandler*>(&c) != nullptr;
        case Kind::Submit: return dynamic_cast<const SubmitHandler*>(&c) != nullptr;
        case Kind::Cancel: return dynamic_cast<const CancelHandler*>(&c) != nullptr;
    }
    return false;
}

bool ExecuteEvents::canHandle(const SceneObject& object, EventTriggerType kind) {
    for (Component* c : object.components())
        if (takesPart(*c) && handles(*c, kind)) return true;
    return false;
}

bool ExecuteEvents::execute(SceneObject* target, BaseEventData& data, EventTriggerType kind) {
    if (target == nullptr || !target->isAlive()) return false;
    // Handlers found first: one may add or remove components, or destroy the object.
    std::vector<Ref<Component>> handlers;
    for (Component* c : target->components())
        if (takesPart(*c) && handles(*c, kind)) handlers.emplace_back(c);
    bool handled = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Skips what an earlier handler destroyed or disabled. Components added by a handler are
        // not in the list and miss this event.
        if (c == nullptr || !takesPart(*c)) continue;
        try {
            // dispatch() stands on the left of || so that it runs for every handler, even once
            // handled is true.
            handled = dispatch(*c, data, kind) || handled;
        } catch (...) {
            Log::error(describeException(std::current_exception()).fullText());
            // A handler that threw still counts as having taken the event, and the loop goes on
            // with the rest.
            handled = true;
        }
    }
    return handled;
}

SceneObject* ExecuteEvents::getEventHandler(SceneObject* target, EventTriggerType kind) {
    // The search starts at the target itself. With a label inside a button and only the button
    // taking clicks, a click aimed at the label yields the button.
    for (SceneObject* o = target; o != nullptr && o->isAlive(); o = o->parent())
        if (canHandle(*o, kind)) return o;
    return nullptr;
}

SceneObject* ExecuteEvents::executeHierarchy(SceneObject* target, BaseEventData& data,
                                             EventTriggerType kind) {
    SceneObject* handler = getEventHandler(target, kind);
    // The result of execute() is dropped: the object found is returned even when nothing was
    // handled, for example because the data had the wrong type.
    if (handler != nullptr) execute(handler, data, kind);
    return handler;
}

}  // namespace engine
