#include "engine/object/detail/ObjectRuntime.h"

#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/DelayedCalls.h"
#include "engine/object/detail/Lifecycle.h"
#include "engine/object/detail/TaskScheduler.h"

namespace engine {
namespace {

ObjectRuntime* gCurrent = nullptr;

}  // namespace

ObjectRuntime::ObjectRuntime(const FrameLoop& loop)
    : tasks_(std::make_unique<TaskScheduler>(loop)),
      delayedCalls_(std::make_unique<DelayedCalls>(loop)) {
    if (gCurrent != nullptr) throw Error("only one engine may exist at a time");
    gCurrent = this;
}

ObjectRuntime::~ObjectRuntime() {
    // The tasks end while the runtime can still be found: a task's locals may reach it.
    tasks_.reset();
    delayedCalls_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

ObjectRuntime* ObjectRuntime::current() noexcept {
    return gCurrent;
}

ObjectRuntime& ObjectRuntime::instance() {
    if (gCurrent == nullptr) throw Error("no engine is running");
    return *gCurrent;
}

SceneDirectory& ObjectRuntime::scenes() {
    if (scenes_ == nullptr) throw Error("the engine has no scenes yet");
    return *scenes_;
}

void ObjectRuntime::startPending() {
    // Behaviours added by an onStart start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (b != nullptr && b->isAlive()) Lifecycle::start(*b);
    }
    pendingStart_.clear();
}

template <detail::UpdatePass Pass>
void ObjectRuntime::runPass() {
    const std::vector<Behaviour*>& running = passRunning(Pass);
    // Read the size once: behaviours added during the pass wait for the next frame. The try sits
    // outside the loop so the common path is a plain loop of virtual calls; after a throw the pass
    // resumes with the next behaviour. A callback may add behaviours (the lists grow, so they are
    // indexed afresh each time) or take its own out of the pass.
    const std::size_t count = running.size();
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                Behaviour* b = running[i];
                if (b == nullptr) continue;
                if constexpr (Pass == detail::UpdatePass::LateUpdate)
                    b->onLateUpdate();
                else
                    b->onUpdate();
            }
        } catch (...) {
            Log::exception(std::current_exception());
            ++i;
        }
    }
}

void ObjectRuntime::runUpdates(detail::UpdatePass pass) {
    if (pass == detail::UpdatePass::LateUpdate)
        runPass<detail::UpdatePass::LateUpdate>();
    else
        runPass<detail::UpdatePass::Update>();
}

void ObjectRuntime::runQueuedDestroys() {
    // Destroy callbacks may queue more; those go in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].get();
        if (target == nullptr) continue;
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            Lifecycle::destroyNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            Lifecycle::destroyNow(*component);
        }
    }
    destroyQueue_.clear();
}

void ObjectRuntime::destroyRoots(Scene& scene) {
    // Taken out of the scene first: destroying the roots one by one from the front of its list
    // would move the rest of the list each time (minutes for 100,000 objects).
    std::vector<SceneObject*> roots = scene.takeRoots();
    for (SceneObject* root : roots) Lifecycle::destroyNow(*root);
}

void ObjectRuntime::releaseDestroyed() {
    if (passListsHaveHoles_) {
        for (auto pass : {detail::UpdatePass::Update, detail::UpdatePass::LateUpdate}) {
            auto& list = passList(pass);
            auto& running = passRunning(pass);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i] == nullptr) continue;
                list[kept] = list[i];
                running[kept] = running[i];
                list[kept]->pass(pass).index = kept;
                ++kept;
            }
            list.resize(kept);
            running.resize(kept);
        }
        passListsHaveHoles_ = false;
    }
    deadObjects_.clear();
    deadComponents_.clear();
}

void ObjectRuntime::clear() {
    deadObjects_.clear();
    deadComponents_.clear();
    for (auto& list : passLists_) list.clear();
    for (auto& list : passRunning_) list.clear();
    pendingStart_.clear();
}

}  // namespace engine
