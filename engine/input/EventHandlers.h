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
    EventHandler(const EventHandler&) = default;
    EventHandler& operator=(const EventHandler&) = default;
};

class PointerEnterHandler : public virtual EventHandler {
public:
    virtual void onPointerEnter(PointerEventData& data) = 0;
};

class PointerExitHandler : public virtual EventHandler {
public:
    virtual void onPointerExit(PointerEventData& data) = 0;
};

class PointerDownHandler : public virtual EventHandler {
public:
    virtual void onPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler : public virtual EventHandler {
public:
    virtual void onPointerUp(PointerEventData& data) = 0;
};

class PointerClickHandler : public virtual EventHandler {
public:
    virtual void onPointerClick(PointerEventData& data) = 0;
};

class DragHandler : public virtual EventHandler {
public:
    virtual void onDrag(PointerEventData& data) = 0;
};

class DropHandler : public virtual EventHandler {
public:
    virtual void onDrop(PointerEventData& data) = 0;
};

class ScrollHandler : public virtual EventHandler {
public:
    virtual void onScroll(PointerEventData& data) = 0;
};

class UpdateSelectedHandler : public virtual EventHandler {
public:
    virtual void onUpdateSelected(BaseEventData& data) = 0;
};

/// A press selects the nearest object at or above the pressed one that has a select handler
/// able to take the selection (canBeSelected(); a control that is not interactable cannot).
class SelectHandler : public virtual EventHandler {
public:
    virtual void onSelect(BaseEventData& data) = 0;
    [[nodiscard]] virtual bool canBeSelected() const { return true; }
};

class DeselectHandler : public virtual EventHandler {
public:
    virtual void onDeselect(BaseEventData& data) = 0;
};

class MoveHandler : public virtual EventHandler {
public:
    virtual void onMove(AxisEventData& data) = 0;
};

class InitializePotentialDragHandler : public virtual EventHandler {
public:
    virtual void onInitializePotentialDrag(PointerEventData& data) = 0;
};

class BeginDragHandler : public virtual EventHandler {
public:
    virtual void onBeginDrag(PointerEventData& data) = 0;
};

class EndDragHandler : public virtual EventHandler {
public:
    virtual void onEndDrag(PointerEventData& data) = 0;
};

class SubmitHandler : public virtual EventHandler {
public:
    virtual void onSubmit(BaseEventData& data) = 0;
};

class CancelHandler : public virtual EventHandler {
public:
    virtual void onCancel(BaseEventData& data) = 0;
};

}  // namespace engine
