// The UI event system: which object is selected, and the frame's delivery of pointer, selection
// and navigation events.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/RaycastResult.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {

class BaseEventData;
class PointerInputModule;

/// The event system. Of those enabled on active objects, the one enabled first is current();
/// only the current one delivers events, through the PointerInputModule on its own object. A
/// disabled event system is not current and delivers nothing (its module closes its presses and
/// drags, and its selection is cleared).
///
/// Every frame, at the end of phase Update (after every onUpdate, before frame tasks and
/// onLateUpdate), the input system has the current event system process the frame's input:
/// update-selected to the selected object, move, submit and cancel from the keys, then the
/// pointers (PointerInputModule). Handlers therefore see this frame's input, and code that runs
/// in onLateUpdate sees what the UI did with it.
///
/// Raycasts ask every raycaster taking part (Raycaster::raycastAll): the UI's graphic
/// raycasters and physics raycasters alike; each hit names its raycaster's kind.
///
/// \code
///   auto object = engine::SceneObject::create("EventSystem");
///   auto& events = *object->addComponent<engine::EventSystem>();
///   object->addComponent<engine::PointerInputModule>();
///   events.setSelectedSceneObject(nameField);      // deselect, then select events
///   bool overUi = events.isPointerOverUI(engine::Input::mousePosition());
/// \endcode
class EventSystem final : public Behaviour {
public:
    /// Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = 10;
    /// Whether move, submit and cancel events are sent from the keys.
    bool sendNavigationEvents = true;
    /// Selected when the event system starts.
    Ref<SceneObject> firstSelectedSceneObject;

    /// See the class documentation; nullptr when no event system is enabled.
    [[nodiscard]] static EventSystem* current();
    /// Every enabled event system, in the order they were enabled.
    [[nodiscard]] static const std::vector<EventSystem*>& eventSystems() noexcept;

    /// The selected object, or nullptr.
    [[nodiscard]] SceneObject* currentSelectedSceneObject() const { return selected_.get(); }
    /// True while a selection change is delivering its deselect and select events.
    [[nodiscard]] bool alreadySelecting() const noexcept { return selecting_; }
    /// Sends deselect to the selected object, makes `selected` (may be nullptr) the selected
    /// object and sends it select. Selecting the selected object does nothing; a call made from
    /// a select or deselect handler is refused with a warning. `data` carries the pointer that
    /// made the change, when one did.
    void setSelectedSceneObject(SceneObject* selected, BaseEventData* data = nullptr);

    /// Replaces `results` by every hit at `screenPoint`, front-most first.
    void raycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const;
    /// Whether a UI raycaster hits something at `screenPoint` (physics hits do not count, nor do
    /// graphics under a canvas group that does not block raycasts).
    [[nodiscard]] bool isPointerOverUI(glm::vec2 screenPoint) const;
    /// Whether the pointer (-1: the mouse) is over an object that took pointer enter.
    [[nodiscard]] bool isPointerOverSceneObject(int pointerId = -1) const;

    /// The enabled PointerInputModule on this object, or nullptr.
    [[nodiscard]] PointerInputModule* inputModule() const;

    /// The frame's processing by the current event system (called by the input system).
    static void processCurrent();

protected:
    /// Becomes one of the event systems (the current one is the first enabled).
    void onEnabled() override;
    /// Leaves the list; its input module closes every press, drag and hover, and the selection is
    /// cleared (the selected object gets deselect).
    void onDisabled() override;
    /// Selects `firstSelectedSceneObject` when nothing is selected yet.
    void onStart() override;

private:
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
