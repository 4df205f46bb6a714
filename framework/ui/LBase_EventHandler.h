// LBase_EventHandler: a component that takes every pointer, selection and navigation event of its
// object and hands one kind of them, chosen in its data, to one overridable handler.
#pragma once

#include "core/LBehaviour.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventTriggerType.h"

namespace lframe {

/// Receives the 17 event kinds of the UI event system on its object (engine/input, numbered as
/// `engine::EventTriggerType`). Each receiver (`OnPointerClick`, `OnDrag`, ...) checks that
/// `TriggerType` is its own kind and `IsEnabled` is on, then calls the `OnTrigerEvent` overload
/// for its data (pointer, base or axis event data); otherwise it does nothing. The base's
/// `OnTrigerEvent` overloads do nothing. A subclass overrides `OnTrigerEvent` to act on the chosen
/// kind, or a receiver itself to take that kind whatever `TriggerType` and `IsEnabled` say.
///
/// Like any component that handles an event kind, it takes part in the delivery of all 17 kinds
/// on its object: the event system stops at the nearest object at or above the target that has a
/// handler, so an object carrying this component is where its events end, even those it does not
/// forward. Both fields are data (`"TriggerType"` as its number, `"IsEnabled"`); a disabled
/// component gets no events at all.
///
/// \code
///   class ClickCounter : public lframe::LBase_EventHandler {
///   public:
///       int clicks = 0;
///   protected:
///       void OnTrigerEvent(engine::PointerEventData&) override { ++clicks; }
///   };
///   auto counter = button->addComponent<ClickCounter>();   // TriggerType: pointer click
///   counter->TriggerType = engine::EventTriggerType::PointerDown;
/// \endcode
class LBase_EventHandler : public LBehaviour,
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
    /// The kind forwarded to `OnTrigerEvent`.
    engine::EventTriggerType TriggerType = engine::EventTriggerType::PointerClick;
    /// Off: nothing is forwarded (receivers overridden by a subclass still run).
    bool IsEnabled = true;

    virtual void OnTrigerEvent(engine::PointerEventData& eventData);
    virtual void OnTrigerEvent(engine::BaseEventData& eventData);
    virtual void OnTrigerEvent(engine::AxisEventData& eventData);

    virtual void OnPointerClick(engine::PointerEventData& eventData);
    virtual void OnBeginDrag(engine::PointerEventData& eventData);
    virtual void OnEndDrag(engine::PointerEventData& eventData);
    virtual void OnPointerEnter(engine::PointerEventData& eventData);
    virtual void OnPointerExit(engine::PointerEventData& eventData);
    virtual void OnPointerDown(engine::PointerEventData& eventData);
    virtual void OnPointerUp(engine::PointerEventData& eventData);
    virtual void OnInitializePotentialDrag(engine::PointerEventData& eventData);
    virtual void OnDrag(engine::PointerEventData& eventData);
    virtual void OnDrop(engine::PointerEventData& eventData);
    virtual void OnScroll(engine::PointerEventData& eventData);
    virtual void OnUpdateSelected(engine::BaseEventData& eventData);
    virtual void OnSelect(engine::BaseEventData& eventData);
    virtual void OnDeselect(engine::BaseEventData& eventData);
    virtual void OnMove(engine::AxisEventData& eventData);
    virtual void OnSubmit(engine::BaseEventData& eventData);
    virtual void OnCancel(engine::BaseEventData& eventData);

    // The event system's entry points: each calls the receiver of the same kind above.
    void onPointerEnter(engine::PointerEventData& data) final { OnPointerEnter(data); }
    void onPointerExit(engine::PointerEventData& data) final { OnPointerExit(data); }
    void onPointerDown(engine::PointerEventData& data) final { OnPointerDown(data); }
    void onPointerUp(engine::PointerEventData& data) final { OnPointerUp(data); }
    void onPointerClick(engine::PointerEventData& data) final { OnPointerClick(data); }
    void onDrag(engine::PointerEventData& data) final { OnDrag(data); }
    void onDrop(engine::PointerEventData& data) final { OnDrop(data); }
    void onScroll(engine::PointerEventData& data) final { OnScroll(data); }
    void onUpdateSelected(engine::BaseEventData& data) final { OnUpdateSelected(data); }
    void onSelect(engine::BaseEventData& data) final { OnSelect(data); }
    void onDeselect(engine::BaseEventData& data) final { OnDeselect(data); }
    void onMove(engine::AxisEventData& data) final { OnMove(data); }
    void onInitializePotentialDrag(engine::PointerEventData& data) final {
        OnInitializePotentialDrag(data);
    }
    void onBeginDrag(engine::PointerEventData& data) final { OnBeginDrag(data); }
    void onEndDrag(engine::PointerEventData& data) final { OnEndDrag(data); }
    void onSubmit(engine::BaseEventData& data) final { OnSubmit(data); }
    void onCancel(engine::BaseEventData& data) final { OnCancel(data); }

private:
    template <class Data>
    void Forward(engine::EventTriggerType kind, Data& eventData) {
        if (TriggerType == kind && IsEnabled) OnTrigerEvent(eventData);
    }
};

}  // namespace lframe
