/*
 * Keeps the list of enabled event systems and the selection that each one holds. Enabling appends
 * a system to the shared list and disabling removes it, so current() finds the earliest enabled
 * one that is still alive and active. processCurrent() passes the frame to that system's input
 * module. Selection changes go through setSelectedSceneObject(), which onStart() and onDisabled()
 * call too.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/input/BaseEventData.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/PointerInputModule.h"
#include "engine/input/Raycaster.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Main thread only, like every component.
std::vector<EventSystem*>& registry() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* systems = new std::vector<EventSystem*>;
    return *systems;
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Looked up at each call, so a handler given this data sees the selection as it stands at that
// moment.
SceneObject* BaseEventData::selectedObject() const {
    return system_ != nullptr ? system_->currentSelectedSceneObject() : nullptr;
}

EventSystem* EventSystem::current() {
    for (EventSystem* system : registry())
        if (system->isAlive() && system->isActiveAndEnabled()) return system;
    return nullptr;
}

const std::vector<EventSystem*>& EventSystem::eventSystems() noexcept {
    return registry();
}

void EventSystem::onEnabled() {
    registry().push_back(this);
}

// Leaving the list comes first: handlers run by the module or by the deselect no longer get this
// system from current(). The module is fetched directly because inputModule() would hide one that
// is itself disabled.
void EventSystem::onDisabled() {
    std::erase(registry(), this);
    if (PointerInputModule* module = sceneObject().getComponent<PointerInputModule>())
        module->deactivate();
    BaseEventData data(this);
    setSelectedSceneObject(nullptr, &data);
}

void EventSystem::onStart() {
    if (SceneObject* first = firstSelectedSceneObject.get(); first != nullptr && !selected_)
        setSelectedSceneObject(first);
}

void EventSystem::setSelectedSceneObject(SceneObject* selected, BaseEventData* data) {
    if (selecting_) {
        Log::warning("Attempting to select {0} while already selecting an object.",
                     selected != nullptr ? selected->name() : std::string("nothing"));
        return;
    }
    // With nothing selected, clearing the selection ends here too, so no event is sent.
    if (selected == selected_.get()) return;
    FlagScope scope(selecting_);
    BaseEventData own(this);
    BaseEventData& sent = data != nullptr ? *data : own;
    // Deselect goes out while selected_ still names the old object; select goes out once it names
    // the new one.
    ExecuteEvents::execute(selected_.get(), sent, EventTriggerType::Deselect);
    selected_ = selected;
    ExecuteEvents::execute(selected, sent, EventTriggerType::Select);
}

void EventSystem::raycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const {
    Raycaster::raycastAll(screenPoint, results);
}

bool EventSystem::isPointerOverUI(glm::vec2 screenPoint) const {
    std::vector<RaycastResult> hits;
    raycastAll(screenPoint, hits);
    // A UI hit counts at any depth, even when a physics hit lies in front of it.
    return std::ranges::any_of(hits, [](const RaycastResult& hit) {
        return hit.kind == RaycasterKind::UI && hit.sceneObject;
    });
}

bool EventSystem::isPointerOverSceneObject(int pointerId) const {
    const PointerInputModule* module = inputModule();
    return module != nullptr && module->isPointerOverSceneObject(pointerId);
}

PointerInputModule* EventSystem::inputModule() const {
    PointerInputModule* module = sceneObject().getComponent<PointerInputModule>();
    return module != nullptr && module->isActiveAndEnabled() ? module : nullptr;
}

void EventSystem::processCurrent() {
    EventSystem* system = current();
    if (system == nullptr) return;
    if (PointerInputModule* module = system->inputModule()) module->process();
}

}  // namespace engine
