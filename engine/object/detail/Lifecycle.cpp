/*
 * Drives components through their created, enabled, start, disabled and destroyed callbacks and
 * keeps the runtime's lists in step. Attaching and hierarchy changes both end in refresh, which
 * queues a newly enabled behaviour for start; only after start does it enter the running lists.
 * Destruction goes through tearDown, after which ownership moves to the runtime's dead lists, so
 * memory outlives the callbacks still on the stack. State flags are set before the matching
 * callback, because callbacks can re-enter these functions.
 */
#include "engine/object/detail/Lifecycle.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/DelayedCalls.h"
#include "engine/object/detail/ObjectRuntime.h"
#include "engine/object/detail/TaskScheduler.h"

namespace engine {

// Containing the exception here lets the caller finish its transition, so a throwing callback
// cannot leave the flags and lists half updated.
void Lifecycle::guarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        Log::exception(std::current_exception());
    }
}

void Lifecycle::attached(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        ObjectRuntime& runtime = ObjectRuntime::instance();
        for (auto pass : {detail::UpdatePass::Update, detail::UpdatePass::LateUpdate}) {
            std::vector<Behaviour*>& list = runtime.passList(pass);
            // The index is taken before the push, so it names the slot about to be filled. One
            // index serves both lists, which therefore must grow together; the running slot stays
            // null until the behaviour has started.
            b->pass(pass) = {.listed = true, .index = list.size()};
            list.push_back(b);
            runtime.passRunning(pass).push_back(nullptr);
        }
    }
    refresh(component);
}

void Lifecycle::refresh(Component& component) {
    if (component.destroying_ || !component.isAlive()) return;
    SceneObject& owner = *component.owner_;
    if (!owner.activeInHierarchy()) {
        // A component on an inactive object gets no onCreated yet; that waits for the first
        // refresh that finds the object active.
        if (auto* b = dynamic_cast<Behaviour*>(&component); b != nullptr && b->active_) {
            b->active_ = false;
            setUpdatable(*b, false);
            guarded([b] { b->onDisabled(); });
        }
        return;
    }
    if (!component.created_) {
        component.created_ = true;
        guarded([&component] { component.onCreated(); });
        // onCreated may have deactivated or destroyed what it belongs to.
        if (component.destroying_ || !component.isAlive() || !owner.activeInHierarchy()) return;
    }
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b == nullptr) return;
    bool shouldBeActive = b->enabled();
    // Callbacks fire only on a difference, so refreshing again without a change does nothing.
    if (shouldBeActive == b->active_) return;
    b->active_ = shouldBeActive;
    if (shouldBeActive) {
        guarded([b] { b->onEnabled(); });
        // Enabling again before the start pass does not queue a second entry, and one that has
        // started never gets onStart again.
        if (!b->started_ && !b->pendingStart_) {
            b->pendingStart_ = true;
            ObjectRuntime::instance().pendingStart_.push_back(b);
        }
        // active_ is read again because onEnabled may have disabled the behaviour.
        setUpdatable(*b, b->active_ && b->started_);
    } else {
        setUpdatable(*b, false);
        guarded([b] { b->onDisabled(); });
    }
}

void Lifecycle::refreshSubtree(SceneObject& object) {
    bool wasActive = object.activeInHierarchy_;
    SceneObject* parent = object.parent();
    // Reads the parent's stored flag, so the parent must be updated first. A root has no parent
    // and is inactive in a scene that holds templates.
    object.activeInHierarchy_ =
        object.activeSelf_ &&
        (parent != nullptr ? parent->activeInHierarchy_ : !object.scene_->holdsTemplates());
    // Descendants depend on this object only through this flag, so an unchanged value ends the
    // walk. For example, activating a parent stops at a child whose own activeSelf_ is false.
    if (wasActive == object.activeInHierarchy_) return;
    if (!object.activeInHierarchy_) {
        for (auto* b : object.getComponents<Behaviour>())
            ObjectRuntime::instance().tasks().stopTasksOf(*b);
    }
    // Iterate by index: a callback may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        refresh(*c);
    }
    const auto kids = object.transform_.children();
    // Copied because callbacks in one child's subtree may change the child list during the loop.
    const std::vector<Transform*> children(kids.begin(), kids.end());
    for (Transform* child : children) refreshSubtree(child->sceneObject());
}

void Lifecycle::tearDown(Component& component) {
    if (component.destroying_) return;
    // Set before any callback, so a nested destroy or refresh of this component returns at once.
    component.destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        ObjectRuntime& runtime = ObjectRuntime::instance();
        runtime.tasks().stopTasksOf(*b);
        runtime.delayedCalls().cancelAll(*b);
        // Destroyed before its first frame: its place in the start queue must not outlive it.
        if (b->pendingStart_) {
            b->pendingStart_ = false;
            // Nulled rather than erased, because startPending walks this queue by index and an
            // erase would shift entries under it.
            std::replace(runtime.pendingStart_.begin(), runtime.pendingStart_.end(), b,
                         static_cast<Behaviour*>(nullptr));
        }
        if (b->active_) {
            b->active_ = false;
            setUpdatable(*b, false);
            guarded([b] { b->onDisabled(); });
        }
        leavePass(*b, detail::UpdatePass::Update);
        leavePass(*b, detail::UpdatePass::LateUpdate);
    }
    // A component that never got onCreated gets no onDestroyed either. It is marked destroyed only
    // afterwards, so it still counts as alive inside the callback.
    if (component.created_) guarded([&component] { component.onDestroyed(); });
    component.markDestroyed();
    std::erase(component.owner_->live_, &component);
}

void Lifecycle::destroyNow(Component& component) {
    if (component.destroying_) return;
    SceneObject& owner = *component.owner_;
    tearDown(component);
    auto& list = owner.components_;
    // Looked up after tearDown, since its callbacks may have changed the list.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        int removed = static_cast<int>(it - list.begin());
        ObjectRuntime::instance().deadComponents_.push_back(std::move(*it));
        list.erase(it);
        // entryOrder_ holds positions in components_, so those past the gap move down by one:
        // removing 1 from {2, 0, 1} leaves {2, 0}, which becomes {1, 0}.
        auto& order = owner.entryOrder_;
        std::erase(order, removed);
        for (int& index : order)
            if (index > removed) --index;
    }
}

void Lifecycle::destroyNow(SceneObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;
    // Children first; a callback may change the child list, so take a copy.
    const auto kids = object.transform_.children();
    const std::vector<Transform*> children(kids.begin(), kids.end());
    for (Transform* child : children) destroyNow(child->sceneObject());
    // Indexed with the size read each time, so a component added by a callback is torn down as
    // well.
    for (std::size_t i = 0; i < object.components_.size(); ++i) tearDown(*object.components_[i]);
    object.markDestroyed();

    ObjectRuntime& runtime = ObjectRuntime::instance();
    for (auto& c : object.components_) runtime.deadComponents_.push_back(std::move(c));
    object.components_.clear();
    if (object.transform_.parent() == nullptr) object.scene_->removeRoot(object);
    object.transform_.detachFromParent();
    // Any child a callback added meanwhile goes too.
    while (!object.transform_.children().empty()) {
        SceneObject& late = object.transform_.children().back()->sceneObject();
        destroyNow(late);
    }
    // The scene gives up ownership last, and the object stays in memory until the runtime clears
    // its dead list.
    runtime.deadObjects_.push_back(object.scene_->release(object));
}

const Component* Lifecycle::dependentOn(const Component& leaving) {
    const SceneObject& owner = *leaving.owner_;
    if (owner.destroying_ || owner.destroyQueued_) return nullptr;
    // A null requirementsKeptWithout_ counts as needing nothing. The first dependent in component
    // order is returned.
    for (const auto& c : owner.components_)
        if (c.get() != &leaving && c->requirementsKeptWithout_ != nullptr && c->isAlive() &&
            !c->isBeingDestroyed() && !c->requirementsKeptWithout_(owner, leaving))
            return c.get();
    return nullptr;
}

void Lifecycle::queueDestroy(SceneObject& object) {
    if (!object.isAlive() || object.destroyQueued_ || object.destroying_) return;
    object.destroyQueued_ = true;
    // The queue holds a Ref, and runQueuedDestroys skips entries whose target is gone, so
    // destroying the object directly before then is harmless.
    ObjectRuntime::instance().destroyQueue_.emplace_back(object);
}

void Lifecycle::queueDestroy(Component& component) {
    if (!component.isAlive() || component.destroyQueued_ || component.destroying_) return;
    component.destroyQueued_ = true;
    ObjectRuntime::instance().destroyQueue_.emplace_back(component);
}

void Lifecycle::leavePass(Behaviour& b, detail::UpdatePass pass) {
    detail::PassSlot& slot = b.pass(pass);
    if (!slot.listed) return;
    ObjectRuntime& runtime = ObjectRuntime::instance();
    // The slot is emptied, not erased, so other behaviours' indexes stay valid and a pass in
    // progress does not shift. releaseDestroyed closes the holes later.
    slot.listed = false;
    runtime.passList(pass)[slot.index] = nullptr;
    runtime.passRunning(pass)[slot.index] = nullptr;
    runtime.passListsHaveHoles_ = true;
}

void Lifecycle::setUpdatable(Behaviour& b, bool updatable) {
    if (b.updatable_ == updatable) return;
    b.updatable_ = updatable;
    // The frame loop reads the running lists, not this flag inside each behaviour.
    ObjectRuntime& runtime = ObjectRuntime::instance();
    // A running pass reads each slot as it reaches it, so a behaviour disabled ahead of the
    // current position is skipped in that same pass.
    for (auto pass : {detail::UpdatePass::Update, detail::UpdatePass::LateUpdate}) {
        const detail::PassSlot& slot = b.pass(pass);
        // Once a behaviour has left a pass, compaction may give its old index to another one, so
        // an unlisted slot must not be written.
        if (slot.listed) runtime.passRunning(pass)[slot.index] = updatable ? &b : nullptr;
    }
}

void Lifecycle::start(Behaviour& b) {
    // Cleared even when the start is skipped, so a behaviour disabled while waiting can be queued
    // again when it is next enabled.
    b.pendingStart_ = false;
    if (b.started_ || !b.active_ || b.destroying_) return;
    b.started_ = true;
    guarded([&b] { b.onStart(); });
    // onStart may have disabled the behaviour, so active_ is read after it.
    setUpdatable(b, b.active_ && b.started_);
}

}  // namespace engine
