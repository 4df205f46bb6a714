// Delivering one event to an object's handlers, or to the nearest object above that has one.
#pragma once

#include "engine/input/EventTriggerType.h"

namespace engine {

class BaseEventData;
class Component;
class SceneObject;

/// How the event system delivers events; game code may use it too, to pass an event on (a list
/// item handing a drag to its scroll view).
///
/// - The handlers of an object are its components that implement the kind's interface
///   (EventHandlers.h) and are enabled on an active object (Component::isActiveAndEnabled()).
/// - execute() calls every handler of `target`, in component order, with `data`; an exception
///   escaping a handler is logged as an error with its text and the next handler still runs.
/// - executeHierarchy() does that on the nearest of `target` and its ancestors that has a
///   handler (bubbling), and returns that object.
/// - `data` must be of the kind's type (PointerEventData for the pointer kinds, AxisEventData
///   for move, any BaseEventData for the others); data of another type is refused with an
///   error.
///
/// \code
///   engine::ExecuteEvents::executeHierarchy(item.parent(), data, engine::EventTriggerType::Drag);
///   engine::SceneObject* clickable =
///       engine::ExecuteEvents::getEventHandler(hit, engine::EventTriggerType::PointerClick);
/// \endcode
class ExecuteEvents {
public:
    /// Whether any handler ran. `target` may be nullptr (nothing runs).
    static bool execute(SceneObject* target, BaseEventData& data, EventTriggerType kind);
    /// The object whose handlers ran, or nullptr.
    static SceneObject* executeHierarchy(SceneObject* target, BaseEventData& data,
                                         EventTriggerType kind);
    /// The nearest of `target` and its ancestors with a handler of `kind`, or nullptr.
    [[nodiscard]] static SceneObject* getEventHandler(SceneObject* target, EventTriggerType kind);
    /// Whether `object` itself has an enabled component handling `kind` (its ancestors are not
    /// asked).
    [[nodiscard]] static bool canHandle(const SceneObject& object, EventTriggerType kind);
    /// Whether `component` implements the kind's interface (enabled or not).
    [[nodiscard]] static bool handles(const Component& component, EventTriggerType kind);
};

}  // namespace engine
