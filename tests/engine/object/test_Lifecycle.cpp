// Component callbacks: their order, their timing within the frame, destroy and deactivation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Collects component callbacks as text and compares the sequence with the order the engine has to
// keep. A Recorder adds its id and the callback's name, with the frame number for updates, as in
// "a.update@2"; the tests create or change objects, run frames with step and check the list. The
// list is global, so it still holds the events of components that have been destroyed. Tests often
// clear it midway to look only at what follows. To act from inside a callback, a test sets one of
// Recorder's hooks.
std::vector<std::string> gEvents;

class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    // Both hooks are optional and run after their event is recorded, so whatever they cause is
    // listed behind it. This one runs on each update, so an action meant to happen once needs its
    // own flag.
    std::function<void()> onUpdateHook;
    std::function<void()> onStartHook;

protected:
    void onCreated() override { gEvents.push_back(id_ + ".created"); }
    void onEnabled() override { gEvents.push_back(id_ + ".enabled"); }
    void onStart() override {
        gEvents.push_back(id_ + ".start");
        if (onStartHook) onStartHook();
    }
    void onUpdate() override {
        gEvents.push_back(id_ + ".update@" + std::to_string(engine::Time::frameCount()));
        if (onUpdateHook) onUpdateHook();
    }
    void onLateUpdate() override { gEvents.push_back(id_ + ".late"); }
    void onDisabled() override { gEvents.push_back(id_ + ".disabled"); }
    void onDestroyed() override { gEvents.push_back(id_ + ".destroyed"); }

private:
    std::string id_;
};

class LifecycleTest : public lframe::test::EngineFixture {
protected:
    // The list is shared by the tests of one run, and events left by an earlier test would break
    // the exact comparisons.
    LifecycleTest() { gEvents.clear(); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrderAcrossFrames) {
    auto object = engine::SceneObject::create("A");
    object->addComponent<Recorder>("a");
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled"}));  // at once on an active object
    step();
    step();
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled", "a.start", "a.update@1", "a.late",
                               "a.update@2", "a.late"}));
    gEvents.clear();
    engine::destroy(*object);
    EXPECT_TRUE(gEvents.empty());  // deferred to the end of the frame
    // The object still gets its update and late update in frame 3, and only then is disabled and
    // destroyed, in that order.
    step();
    EXPECT_EQ(gEvents, (Events{"a.update@3", "a.late", "a.disabled", "a.destroyed"}));
}

TEST_F(LifecycleTest, UpdatesRunInTheOrderComponentsWereAdded) {
    auto first = engine::SceneObject::create("First");
    auto second = engine::SceneObject::create("Second");
    second->addComponent<Recorder>("s1");
    first->addComponent<Recorder>("f1");
    second->addComponent<Recorder>("s2");
    // This frame takes the start events out of the way. The next one then shows that updates
    // follow the order of adding across objects (s1, f1, s2) and are not grouped by object, and
    // that late updates begin once all three have updated.
    step();
    gEvents.clear();
    step();
    EXPECT_EQ(gEvents, (Events{"s1.update@2", "f1.update@2", "s2.update@2", "s1.late", "f1.late",
                               "s2.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto object = engine::SceneObject::create("A");
    auto& a = *object->addComponent<Recorder>("a");
    bool added = false;
    a.onUpdateHook = [&] {
        // The hook runs again in frame 2; without the flag it would add another component there
        // and change the expected list.
        if (added) return;
        added = true;
        object->addComponent<Recorder>("b");
    };
    step();
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled", "a.start", "a.update@1", "b.created",
                               "b.enabled", "a.late"}));
    gEvents.clear();
    step();
    // In frame 1 the new component was created and enabled at once but got no start, update or
    // late update. Its start now comes ahead of both updates.
    EXPECT_EQ(gEvents, (Events{"b.start", "a.update@2", "b.update@2", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringStartStartsInTheSameFrame) {
    auto object = engine::SceneObject::create("A");
    auto& a = *object->addComponent<Recorder>("a");
    a.onStartHook = [&] { object->addComponent<Recorder>("b"); };
    step();
    // A component added while starts are being run is still started before the updates begin, so
    // both update in frame 1.
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled", "a.start", "b.created", "b.enabled",
                               "b.start", "a.update@1", "b.update@1", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilFirstActivation) {
    auto object = engine::SceneObject::create("A");
    object->setActive(false);
    object->addComponent<Recorder>("a");
    step();
    EXPECT_TRUE(gEvents.empty());
    object->setActive(true);
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled"}));
    // Creation happens once per component: switching the object off and on again repeats only the
    // disabled and enabled events. No start appears because no frame has run since the first
    // activation.
    object->setActive(false);
    object->setActive(true);
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled", "a.disabled", "a.enabled"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
    auto parent = engine::SceneObject::create("P");
    auto child = engine::SceneObject::create("C", parent.get());
    child->addComponent<Recorder>("c");
    // The child's component is disabled during this call, while the child's own flag stays set.
    // That flag lets it come back when the parent is activated again.
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    step();
    EXPECT_EQ(gEvents, (Events{"c.created", "c.enabled",
                               "c.disabled"}));  // no start, no update while inactive
    parent->setActive(true);
    step();
    EXPECT_EQ(gEvents.back(), "c.late");
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsNobodyAndEndsAtTheEndOfFrame) {
    auto a = engine::SceneObject::create("A");
    auto b = engine::SceneObject::create("B");
    auto& ra = *a->addComponent<Recorder>("a");
    b->addComponent<Recorder>("b");
    step();
    gEvents.clear();
    // The target is later in the same update round. It still gets its update and late update for
    // frame 2 and is destroyed after them, so destroying an object does not change who runs in the
    // current frame.
    ra.onUpdateHook = [&] { engine::destroy(*b); };
    step();
    EXPECT_EQ(gEvents, (Events{"a.update@2", "b.update@2", "a.late", "b.late", "b.disabled",
                               "b.destroyed"}));
    EXPECT_FALSE(b);
}

TEST_F(LifecycleTest, ImmediateDestroyOfItselfInsideUpdateIsSafe) {
    auto a = engine::SceneObject::create("A");
    auto& ra = *a->addComponent<Recorder>("a");
    step();
    // The component is disabled and destroyed while its own onUpdate is still on the stack. No
    // late event follows, unlike with the deferred destroy.
    ra.onUpdateHook = [&] { engine::destroyImmediate(*a); };
    gEvents.clear();
    step();
    EXPECT_EQ(gEvents, (Events{"a.update@2", "a.disabled", "a.destroyed"}));
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, ABehaviourDestroyedBeforeItsFirstFrameNeverStarts) {
    // Its place in the start queue went with it (the sanitizer build sees a stale one).
    auto object = engine::SceneObject::create("A");
    object->addComponent<Recorder>("a");
    auto other = engine::SceneObject::create("B");
    other->addComponent<Recorder>("b");
    engine::destroyImmediate(*object);
    step();
    // The first component gets its disabled and destroyed events without ever having started, and
    // the one queued behind it still starts in frame 1.
    EXPECT_EQ(gEvents, (Events{"a.created", "a.enabled", "b.created", "b.enabled", "a.disabled",
                               "a.destroyed", "b.start", "b.update@1", "b.late"}));
}

TEST_F(LifecycleTest, SubtreeIsDestroyedChildrenFirst) {
    auto root = engine::SceneObject::create("Root");
    auto mid = engine::SceneObject::create("Mid", root.get());
    auto leaf = engine::SceneObject::create("Leaf", mid.get());
    root->addComponent<Recorder>("root");
    mid->addComponent<Recorder>("mid");
    leaf->addComponent<Recorder>("leaf");
    gEvents.clear();
    // Components were added from the root down, but destruction goes from the leaf up. Each object
    // gets both its disabled and destroyed events before its parent gets either.
    engine::destroyImmediate(*root);
    EXPECT_EQ(gEvents, (Events{"leaf.disabled", "leaf.destroyed", "mid.disabled", "mid.destroyed",
                               "root.disabled", "root.destroyed"}));
    EXPECT_FALSE(root);
    EXPECT_FALSE(mid);
    EXPECT_FALSE(leaf);
    EXPECT_EQ(engine_->activeScene().objectCount(), 0u);
}

TEST_F(LifecycleTest, HandlesReadAbsentAfterDestroyAndThrowOnUse) {
    auto object = engine::SceneObject::create("A");
    engine::Ref<Recorder> component = object->addComponent<Recorder>("a");
    // A second handle to the same object, used below to show that every copy reads as absent once
    // the object is gone, not just the one used to destroy it.
    engine::Ref<engine::SceneObject> copy = object;
    engine::destroy(*component);
    EXPECT_TRUE(component);  // live until the end of the frame
    step();
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_TRUE(copy);
    EXPECT_EQ(object->getComponent<Recorder>(), nullptr);
    engine::destroyImmediate(*object);
    EXPECT_FALSE(copy);
    // Testing a dead handle or calling get() on it is allowed and gives false or null; going
    // through the arrow throws instead.
    EXPECT_THROW((void)copy->name(), engine::DeadReferenceError);
}

// Throws from two callbacks at different times: onCreated while the component is being added,
// onUpdate during a frame. The first does not remove the component, or the second would not be
// logged.
class Thrower : public engine::Behaviour {
protected:
    void onUpdate() override { throw std::runtime_error("boom in update"); }
    void onCreated() override { throw std::logic_error("boom in created"); }
};

TEST_F(LifecycleTest, ExceptionFromCallbackIsLoggedAndTheFrameGoesOn) {
    auto object = engine::SceneObject::create("A");
    object->addComponent<Thrower>();
    object->addComponent<Recorder>("after");
    // Checked before any step, because the creation callback runs inside addComponent; its
    // exception is logged there and does not reach the caller.
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "boom in created"));
    step();
    EXPECT_TRUE(
        log_.containsFragment(engine::LogType::Exception, "std::runtime_error: boom in update"));
    // This component was added after the throwing one, so its update in frame 1 shows that the
    // round went on past the exception.
    EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "after.update@1"), gEvents.end());
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdatesOnly) {
    auto object = engine::SceneObject::create("A");
    auto& a = *object->addComponent<Recorder>("a");
    step();
    a.setEnabled(false);
    gEvents.clear();
    step();
    EXPECT_TRUE(gEvents.empty());
    a.setEnabled(true);
    step();
    // Frame 2 passed without an update, so the next one carries number 3. There is no second start
    // event: a behaviour that has started is not started again when it is re-enabled.
    EXPECT_EQ(gEvents, (Events{"a.enabled", "a.update@3", "a.late"}));
}

TEST_F(LifecycleTest, ShutdownDestroysEveryObjectIncludingKeptAlive) {
    auto kept = engine::SceneObject::create("Kept");
    kept->addComponent<Recorder>("kept");
    kept->keepAliveAcrossScenes();
    auto plain = engine::SceneObject::create("Plain");
    plain->addComponent<Recorder>("plain");
    gEvents.clear();
    engine_->shutdown();
    // The kept object was created first but is destroyed last, after the plain one.
    EXPECT_EQ(gEvents,
              (Events{"plain.disabled", "plain.destroyed", "kept.disabled", "kept.destroyed"}));
}

}  // namespace
}  // namespace lframe::test
