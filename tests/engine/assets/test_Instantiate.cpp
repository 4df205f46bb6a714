// Cloning live trees and templates: references inside vs outside the tree, callbacks, listeners,
// placement.
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "TestComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/object/Scene.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Clones objects with engine::instantiate and compares the copy with its source. Each test builds
// a small tree in code, or reads a template from text, then clones it and inspects names,
// references, callbacks, events or placement. The rule behind most checks is that a pointer into
// the cloned tree must lead to the matching copy, while a pointer out of it stays as it was.
// Several tests also look at the source afterwards, since cloning must not change it.
class InstantiateTest : public lframe::test::EngineFixture {};

// Compares each axis with a tolerance of 0.0001, because world placement passes through the
// parent's scale and may round.
bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(InstantiateTest, ReferencesInsideTheTreePointAtTheCopiesAndOutsideOnesStay) {
    auto outside = engine::SceneObject::create("Outside");
    auto& outsideProbe = *outside->addComponent<Probe>();
    auto root = engine::SceneObject::create("Enemy");
    auto hand = engine::SceneObject::create("Hand", root.get());
    auto& probe = *root->addComponent<Probe>();
    auto& handProbe = *hand->addComponent<Probe>();
    auto& gauge = *hand->addComponent<Gauge>();
    gauge.setLevel(0.9f);
    probe.label = "boss";
    probe.target = hand;            // inside
    probe.partner = &outsideProbe;  // outside
    probe.gauge = &gauge;           // inside, a component
    // Lists are treated item by item: the first link must move to the copy's hand and the second
    // must stay on outside.
    probe.links = {hand, outside};
    // A reference held in a nested struct has to be found and redirected too.
    probe.stats.marker = hand;
    // Points from the child up to the root, while probe.target points down. With references in
    // both directions, a copy needs the whole tree made before every reference can be settled.
    handProbe.partner = &probe;

    auto copy = engine::instantiate(*root);
    ASSERT_TRUE(copy);
    // Only the root's name gains the suffix; children keep theirs, so findChild("Hand") works on
    // the copy.
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    engine::SceneObject* copyHand = copy->findChild("Hand");
    ASSERT_NE(copyHand, nullptr);
    EXPECT_EQ(copyHand->name(), "Hand");
    auto* copyProbe = copy->getComponent<Probe>();
    EXPECT_EQ(copyProbe->label, "boss");
    EXPECT_EQ(copyProbe->target.get(), copyHand);
    EXPECT_EQ(copyProbe->partner.get(), &outsideProbe);
    EXPECT_EQ(copyProbe->gauge.get(), copyHand->getComponent<Gauge>());
    EXPECT_FLOAT_EQ(copyHand->getComponent<Gauge>()->level(), 0.9f);
    EXPECT_EQ(copyProbe->links[0].get(), copyHand);
    EXPECT_EQ(copyProbe->links[1].get(), outside.get());
    EXPECT_EQ(copyProbe->stats.marker.get(), copyHand);
    EXPECT_EQ(copyHand->getComponent<Probe>()->partner.get(), copyProbe);
    // The original is untouched.
    EXPECT_EQ(probe.target.get(), hand.get());
}

TEST_F(InstantiateTest, CreatedCallbacksHaveRunWithEveryValueWhenItReturns) {
    auto templ = engine::readTemplate(R"({"root": {"name": "Form", "components": [
        {"type": "Probe", "fields": {"label": "init"}}]}})",
                                      {.fileName = "Form.template"});
    ASSERT_TRUE(templ);
    auto copy = engine::instantiate(*templ);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isTemplate());
    auto* probe = copy->getComponent<Probe>();
    EXPECT_EQ(probe->created, 1);
    // The callback already saw the label from the file, so fields must be filled before callbacks
    // run.
    EXPECT_EQ(probe->labelAtCreate, "init");
    // The template is only a source: cloning must not run callbacks on it.
    EXPECT_EQ(templ->getComponent<Probe>()->created, 0);
    // Cloning a component answers the copy's matching component.
    engine::Ref<Probe> second = engine::instantiate(*templ->getComponent<Probe>());
    ASSERT_TRUE(second);
    // Cloning one component clones the whole object that owns it. The name equals the first
    // copy's, so the next line compares pointers to show this is a new one.
    EXPECT_EQ(second->sceneObject().name(), "Form(Clone)");
    EXPECT_NE(second.get(), probe);
}

TEST_F(InstantiateTest, DataListenersAreCopiedAndRunTimeListenersAreNot) {
    auto root = engine::SceneObject::create("Button");
    auto& probe = *root->addComponent<Probe>();
    // The call targets the probe itself, which lies inside the cloned tree, so the copy's call has
    // to be redirected to the copied probe.
    probe.onPoke.addPersistentCall({&probe, "Poke", {}, false});
    int runTime = 0;
    probe.onPoke.addListener([&runTime] { ++runTime; });
    auto copy = engine::instantiate(*root);
    auto* copied = copy->getComponent<Probe>();
    // Zero although the persistent call is present: listenerCount covers run-time listeners only.
    EXPECT_EQ(copied->onPoke.listenerCount(), 0u);
    copied->onPoke.invoke();
    EXPECT_EQ(copied->pokes, 1);  // the persistent call targets the copy
    EXPECT_EQ(probe.pokes, 0);
    EXPECT_EQ(runTime, 0);
    copied->onPoke.removeAllListeners();
    copied->onPoke.invoke();
    EXPECT_EQ(copied->pokes, 2);  // removing all leaves what the data set
}

TEST_F(InstantiateTest, PlacementUnderAParentIsLocalOrWorld) {
    auto original = engine::SceneObject::create("Original");
    original->transform().setLocalPosition({1, 2, 3});
    auto parent = engine::SceneObject::create("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto local = engine::instantiate(*original, parent.get());
    // The local position is kept as it is, so the parent's scale of 2 and offset of 10 put this
    // copy at (12, 4, 6) in the world.
    EXPECT_TRUE(near(local->transform().localPosition(), {1, 2, 3}));
    auto world = engine::instantiate(*original, parent.get(), true);
    // Staying at (1, 2, 3) in the world takes a local position of (-4.5, 1, 1.5): the parent's
    // offset is subtracted, then the scale divided out. The local scale becomes 0.5 for the same
    // reason.
    EXPECT_TRUE(near(world->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(world->transform().lossyScale(), {1, 1, 1}));
    EXPECT_EQ(world->parent(), parent.get());
}

TEST_F(InstantiateTest, ACopyUnderItsOwnOriginalIsMadeOnce) {
    auto original = engine::SceneObject::create("Node");
    engine::SceneObject::create("Leaf", original.get());
    auto copy = engine::instantiate(*original, original.get());
    ASSERT_TRUE(copy);
    // The copy holds just its Leaf. Were it attached before the children had been gathered, it
    // could find itself among them and be copied again.
    EXPECT_EQ(copy->transform().childCount(), 1u);
    // Leaf and the new copy.
    EXPECT_EQ(original->transform().childCount(), 2u);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
    // A class local to this test is never registered, so there is no description to copy it by.
    class Unlisted : public engine::Component {};
    auto original = engine::SceneObject::create("Odd");
    original->addComponent<Unlisted>();
    original->addComponent<Gauge>();
    auto copy = engine::instantiate(*original);
    // The Gauge is still cloned: one unknown component costs an error, not the whole copy.
    EXPECT_EQ(copy->components().size(), 1u);
    EXPECT_EQ(log_.count(engine::LogType::Error), 1);
}

}  // namespace
}  // namespace lframe::test
