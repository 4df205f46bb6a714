// The handler interfaces: a component implements the ones for the events it wants.
#pragma once

namespace engine {

class BaseEventData;
class PointerEventData;
class AxisEventData;

/// The common base of the handler interfaces (so that a component can be asked for any of
/// them). Implement the interfaces on a Component; the event system delivers an event to the
/// nearest object at or above the target that has an enabled component handling that kind,
/// and there to every such component (ExecuteEvents.h). Exceptions escaping a handler are
/// logged as errors and delivery goes on.
///
/// The kinds and their numbers (EventTriggerType), interfaces and data:
///
/// | #  | kind                      | interface                        | data             |
/// |----|---------------------------|----------------------------------|------------------|
/// | 0  | pointer enter             | PointerEnterHandler              | PointerEventData |
/// | 1  | pointer exit              | PointerExitHandler               | PointerEventData |
/// | 2  | pointer down              | PointerDownHandler               | PointerEventData |
/// | 3  | pointer up                | PointerUpHandler                 | PointerEventData |
/// | 4  | pointer click             | PointerClickHandler              | PointerEventData |
/// | 5  | drag                      | DragHandler                      | PointerEventData |
/// | 6  | drop                      | DropHandler                      | PointerEventData |
/// | 7  | scroll                    | ScrollHandler                    | PointerEventData |
/// | 8  | update selected           | UpdateSelectedHandler            | BaseEventData    |
/// | 9  | select                    | SelectHandler                    | BaseEventData    |
/// | 10 | deselect                  | DeselectHandler                  | BaseEventData    |
/// | 11 | move                      | MoveHandler                      | AxisEventData    |
/// | 12 | initialize potential drag | InitializePotentialDragHandler   | PointerEventData |
/// | 13 | begin drag                | BeginDragHandler                 | PointerEventData |
/// | 14 | end drag                  | EndDragHandler                   | PointerEventData |
/// | 15 | submit                    | SubmitHandler                    | BaseEventData    |
/// | 16 | cancel                    | CancelHandler                    | BaseEventData    |
///
/// \code
///   class Door : public engine::Behaviour,
///                public engine::PointerClickHandler,
///                public engine::PointerEnterHandler {
///   public:
///       void onPointerClick(engine::PointerEventData&) override { open(); }
///       void onPointerEnter(engine::PointerEventData&) override { highlight(); }
///   };
/// \endcode
class EventHandler {
public:
    virtual ~EventHandler() = default;

protected:
    EventHandler() = default;
    /// Handlers copy with their component.
    EventHandler(const EventHandler&) = default;
    /// Handlers copy with their component.
    EventHandler& operator=(const EventHandler&) = default;
};

/// Told when a pointer comes over the object or one of its children (hover: the mouse without a
/// press, a finger while down).
class PointerEnterHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onPointerEnter(PointerEventData& data) = 0;
};

/// Told when a pointer leaves the object and its children, and when a finger lifts or the input
/// module is disabled.
class PointerExitHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onPointerExit(PointerEventData& data) = 0;
};

/// Told when a pointer is pressed on the object (the nearest object at or above the hit with this
/// handler).
class PointerDownHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onPointerDown(PointerEventData& data) = 0;
};

/// Told when the pointer pressed on the object is released, wherever it is then (also when a drag
/// handler took the press over, or the module is disabled).
class PointerUpHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onPointerUp(PointerEventData& data) = 0;
};

/// Told when a pointer is pressed and released over the same object, unless a drag took the press
/// over.
class PointerClickHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onPointerClick(PointerEventData& data) = 0;
};

/// Told in every frame a pressed pointer moves, once it has moved EventSystem::pixelDragThreshold
/// pixels from its press.
class DragHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onDrag(PointerEventData& data) = 0;
};

/// Told when a drag ends over the object.
class DropHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onDrop(PointerEventData& data) = 0;
};

/// Told when the mouse wheel turns over the object.
class ScrollHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onScroll(PointerEventData& data) = 0;
};

/// Told every frame while the object is the selected one (the focused input field types here).
class UpdateSelectedHandler : public virtual EventHandler {
public:
    /// Called with the event's BaseEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onUpdateSelected(BaseEventData& data) = 0;
};

/// A press selects the nearest object at or above the pressed one that has a select handler
/// able to take the selection (canBeSelected(); a control that is not interactable cannot).
class SelectHandler : public virtual EventHandler {
public:
    /// Called when the object becomes the selected one.
    virtual void onSelect(BaseEventData& data) = 0;
    /// Whether a press may select it now; true unless the handler says otherwise.
    [[nodiscard]] virtual bool canBeSelected() const { return true; }
};

/// Told when the object stops being the selected one.
class DeselectHandler : public virtual EventHandler {
public:
    /// Called with the event's BaseEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onDeselect(BaseEventData& data) = 0;
};

/// Told, while the object is selected, when an arrow key goes down and then repeatedly while it is
/// held (navigation).
class MoveHandler : public virtual EventHandler {
public:
    /// Called with the event's AxisEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onMove(AxisEventData& data) = 0;
};

/// Told when a pointer is pressed on the object, before any drag begins: the place to stop a scroll
/// view's movement.
class InitializePotentialDragHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onInitializePotentialDrag(PointerEventData& data) = 0;
};

/// Told once, when a pressed pointer has moved far enough for a drag to begin.
class BeginDragHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onBeginDrag(PointerEventData& data) = 0;
};

/// Told once when the drag's pointer is released, or the input module is disabled.
class EndDragHandler : public virtual EventHandler {
public:
    /// Called with the event's PointerEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onEndDrag(PointerEventData& data) = 0;
};

/// Told, while the object is selected, when Return or KeypadEnter goes down.
class SubmitHandler : public virtual EventHandler {
public:
    /// Called with the event's BaseEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onSubmit(BaseEventData& data) = 0;
};

/// Told, while the object is selected, when Escape goes down.
class CancelHandler : public virtual EventHandler {
public:
    /// Called with the event's BaseEventData on the main thread; call use() on it to mark it
    /// handled.
    virtual void onCancel(BaseEventData& data) = 0;
};

}  // namespace engine
