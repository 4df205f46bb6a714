/*
 * Delivers a list's data items to one widget, keeping the last item so that a callback registered
 * after it arrived still receives it.
 */
#include "ui/LBase_Widget.h"

#include "core/LFrameExtension_Callbacks.h"
#include "engine/assets/ComponentRegistration.h"
#include "tools/LFrameExtension_SceneObject.h"

namespace lframe {

ENGINE_COMPONENT(LBase_Widget) {
    type.base<LBase_Form>();
}

void LBase_Widget::SetEnable(bool isEnable) {
    LFrameExtension::DoSetActive(&sceneObject(), isEnable);
    SetBehaviourActive(isEnable);
}

void LBase_Widget::RegisterEvent(FrameAction<const std::any&> callback) {
    // While the widget is disabled this clears the callback instead of storing it, so a
    // registration made from OnRegisterEvent also undoes itself on hide.
    SetChangeEvent(std::move(callback), m_IsBehaviourEnable);
    if (m_IsBehaviourEnable && mLastItem.has_value())
        LFrameExtension::DoFrameAction(OnDataUpdate, mLastItem);
}

void LBase_Widget::SetChangeEvent(FrameAction<const std::any&> callback, bool IsEnable) {
    OnDataUpdate = IsEnable ? std::move(callback) : FrameAction<const std::any&>();
}

void LBase_Widget::OnUpdateData(const std::any& item) {
    mLastItem = item;
    LFrameExtension::DoFrameAction(OnDataUpdate, mLastItem);
}

}  // namespace lframe
