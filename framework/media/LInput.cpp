/*
 * Samples one pointer per frame into a single shared record and then raises callbacks from it. The
 * late update drives everything: it refreshes the record first, then reports touches, held keys
 * and the back key, passing the record by reference to the touch and key callbacks. When no
 * pointer is down, only the touch flag and the selected object are refreshed, so phase and
 * position keep their last values. The position queries read that same record, so their answers
 * are as old as the last sample.
 */
#include "media/LInput.h"

#include "core/LFrameExtension_Callbacks.h"
#include "engine/frame/FrameTime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "settings/LSetting.h"

namespace lframe {

void LInput::StartLogic() {
    _eventSystem = sceneObject().getComponent<engine::EventSystem>();
}

void LInput::onLateUpdate() {
    UpdateInputInfo();
    if (_inputInfo.isTouch) {
        LFrameExtension::DoFrameAction(OnTouchAction, _inputInfo);
        if (_inputInfo.phase == engine::TouchPhase::Began) {
            LFrameExtension::DoFrameAction(OnTouchBegan, _inputInfo);
            if (!IsOverUI()) LFrameExtension::DoFrameAction(OnTouchOverUIFalse, _inputInfo);
        }
        if (_inputInfo.phase == engine::TouchPhase::Ended)
            LFrameExtension::DoFrameAction(OnTouchEnd, _inputInfo);
    }
    // Stands outside the touch block, so it also fires with no pointer sampled; the record then
    // carries the position of the last touch.
    if (engine::Input::anyKey()) LFrameExtension::DoFrameAction(OnAnyKey, _inputInfo);
    GetInputKeyEvent();
}

void LInput::UpdateInputInfo() {
    engine::EventSystem* current = engine::EventSystem::current();
    // Set before the early returns below, so the selection stays current in frames without a
    // pointer.
    _inputInfo.CurrentSelectedObject =
        current != nullptr ? current->currentSelectedSceneObject() : nullptr;
    if (engine::Application::isAuthoring()) {
        // Press and release are tested before the held state, so the frame of a press reports
        // Began even when the button also reads as held.
        if (engine::Input::getMouseButtonDown(0)) {
            _inputInfo.phase = engine::TouchPhase::Began;
        } else if (engine::Input::getMouseButtonUp(0)) {
            _inputInfo.phase = engine::TouchPhase::Ended;
        } else if (engine::Input::getMouseButton(0)) {
            _inputInfo.phase = engine::TouchPhase::Moved;
        } else {
            _inputInfo.isTouch = false;
            return;
        }
        _inputInfo.position = glm::vec3(engine::Input::mousePosition(), 0.0f);
    } else {
        if (engine::Input::touchCount() == 0) {
            _inputInfo.isTouch = false;
            return;
        }
        const engine::Touch touch = engine::Input::getTouch(0);
        _inputInfo.phase = touch.phase;
        _inputInfo.position = glm::vec3(touch.position, 0.0f);
    }
    _inputInfo.isTouch = true;
}

bool LInput::IsOverUI() const {
    engine::EventSystem* current = engine::EventSystem::current();
    if (current == nullptr) return false;
    return current->isPointerOverUI({_inputInfo.position.x, _inputInfo.position.y});
}

void LInput::GetInputKeyEvent() {
    if (!engine::Input::getKeyUp(engine::KeyCode::Escape)) return;
    // The time module's RealTime is this same clock sampled earlier in the frame, but it reads 0
    // until that module exists, which would make the first span 0 and the next one too long.
    const float now = engine::Time::realtimeSinceStartup();
    const float span = now - lastClickTime;
    // Stored before the callback runs, so a handler that reads lastClickTime sees this release.
    // Releases at 12.0 s and 12.4 s give a span of about 400 ms.
    lastClickTime = now;
    LFrameExtension::DoFrameAction(OnBackButtonClicked,
                                   LTime::TimeSpan(static_cast<double>(span) * 1000.0));
}

glm::vec2 LInput::InputRectPosition() const {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    const glm::vec2 design = LSetting::Common()->DevelopScreenSize;
    const float sx = design.x;
    const float sy = design.y;
    const float px = _inputInfo.position.x;
    const float py = _inputInfo.position.y;
    // The design width stretched to the screen's shape, then scaled so the screen's height is
    // the design height.
    const float k = (w / h) / (sx / sy);
    const float x = (px / w * sx - sx / 2.0f) * k;
    const float designHeight = sx * h / w;
    const float y = (designHeight * (py / h) - designHeight / 2.0f) * k;
    return {x, y};
}

void LInput::SetEventSystemEffective(bool isEffective) {
    // Acts on the event system found by StartLogic, not on the current one; before StartLogic, or
    // once that system is destroyed, the call does nothing.
    if (engine::EventSystem* system = _eventSystem.get()) system->setEnabled(isEffective);
}

}  // namespace lframe
