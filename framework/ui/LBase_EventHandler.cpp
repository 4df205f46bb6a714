// LBase_EventHandler: forwarding the chosen event kind.
#include "ui/LBase_EventHandler.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/input/AxisEventData.h"
#include "engine/input/PointerEventData.h"

namespace lframe {

using Kind = engine::EventTriggerType;

// The quoted names are the keys template data uses, so renaming one means changing the stored data
// with it.
ENGINE_COMPONENT(LBase_EventHandler) {
    type.field("TriggerType", &LBase_EventHandler::TriggerType)
        .field("IsEnabled", &LBase_EventHandler::IsEnabled);
}

// Empty bodies instead of pure virtuals let a subclass override just the overload whose data type
// its chosen kind carries.
void LBase_EventHandler::OnTrigerEvent(engine::PointerEventData&) {}
void LBase_EventHandler::OnTrigerEvent(engine::BaseEventData&) {}
void LBase_EventHandler::OnTrigerEvent(engine::AxisEventData&) {}

// The final `onPointerClick` calls this virtual, and `Forward` makes both checks before choosing
// the `OnTrigerEvent` overload from the static type of `eventData`. An override that does not call
// this base version therefore bypasses the checks as well as the forwarding.
void LBase_EventHandler::OnPointerClick(engine::PointerEventData& eventData) {
    Forward(Kind::PointerClick, eventData);
}
void LBase_EventHandler::OnBeginDrag(engine::PointerEventData& eventData) {
    Forward(Kind::BeginDrag, eventData);
}
void LBase_EventHandler::OnEndDrag(engine::PointerEventData& eventData) {
    Forward(Kind::EndDrag, eventData);
}
void LBase_EventHandler::OnPointerEnter(engine::PointerEventData& eventData) {
    Forward(Kind::PointerEnter, eventData);
}
void LBase_EventHandler::OnPointerExit(engine::PointerEventData& eventData) {
    Forward(Kind::PointerExit, eventData);
}
void LBase_EventHandler::OnPointerDown(engine::PointerEventData& eventData) {
    Forward(Kind::PointerDown, eventData);
}
void LBase_EventHandler::OnPointerUp(engine::PointerEventData& eventData) {
    Forward(Kind::PointerUp, eventData);
}
void LBase_EventHandler::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    Forward(Kind::InitializePotentialDrag, eventData);
}
// Kinds are matched exactly: with `TriggerType` set to Drag, the begin and end of the drag are not
// forwarded.
void LBase_EventHandler::OnDrag(engine::PointerEventData& eventData) {
    Forward(Kind::Drag, eventData);
}
void LBase_EventHandler::OnDrop(engine::PointerEventData& eventData) {
    Forward(Kind::Drop, eventData);
}
void LBase_EventHandler::OnScroll(engine::PointerEventData& eventData) {
    Forward(Kind::Scroll, eventData);
}
// Passes base event data, so a subclass that overrides only the pointer overload of
// `OnTrigerEvent` sees nothing when this kind is chosen.
void LBase_EventHandler::OnUpdateSelected(engine::BaseEventData& eventData) {
    Forward(Kind::UpdateSelected, eventData);
}
void LBase_EventHandler::OnSelect(engine::BaseEventData& eventData) {
    Forward(Kind::Select, eventData);
}
void LBase_EventHandler::OnDeselect(engine::BaseEventData& eventData) {
    Forward(Kind::Deselect, eventData);
}
// Move is the one kind that reaches the axis overload.
void LBase_EventHandler::OnMove(engine::AxisEventData& eventData) {
    Forward(Kind::Move, eventData);
}
void LBase_EventHandler::OnSubmit(engine::BaseEventData& eventData) {
    Forward(Kind::Submit, eventData);
}
void LBase_EventHandler::OnCancel(engine::BaseEventData& eventData) {
    Forward(Kind::Cancel, eventData);
}

}  // namespace lframe
