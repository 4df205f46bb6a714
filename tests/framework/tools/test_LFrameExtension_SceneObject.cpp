// Scene-object helpers on live trees: targets of either kind, absent and destroyed ones, the
// child destroy order, layers, placement by axes, components by type and name, cloning.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "tools/LFrameExtension_SceneObject.h"

namespace lframe::test {
namespace {

using namespace LFrameExtension;

// Exercises the helpers that look up, place, layer, destroy and clone scene objects, using small
// trees built in each test. Many helpers take either an object or one of its components, and the
// tests read the engine's own state to see what the call did. Destruction can be immediate or wait
// for the frame's end, so step() must run before a deferred one is expected to show. Vectors are
// compared within 1e-3 per axis to absorb rounding in the transform maths.
void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

class SceneObjectHelpersTest : public EngineFixture {
protected:
    // Starting the engine here lets each test body call step() without further setup.
    SceneObjectHelpersTest() { engine_->start(); }
};

TEST_F(SceneObjectHelpersTest, AComponentStandsForItsObjectAndAGoneTargetIsQuietlyNothing) {
    auto object = engine::SceneObject::create("Lamp");
    auto& light = *object->addComponent<engine::Light>();
    EXPECT_TRUE(IsSceneObject(object));
    EXPECT_FALSE(IsComponent(object));
    EXPECT_TRUE(IsComponent(&light));
    EXPECT_EQ(ToSceneObject(&light), object.get());
    EXPECT_EQ(ToTransform(light), &object->transform());
    // No renderer exists yet, so the lookup gives null. Once one is added, the same lookup
    // succeeds even from the light, because it goes through the object both components sit on.
    EXPECT_EQ(ToRenderer(object), nullptr);
    auto& renderer = *object->addComponent<engine::MeshRenderer>();
    EXPECT_EQ(ToRenderer(&light), &renderer);
    EXPECT_EQ(ToRenderer(&renderer), &renderer);

    // Given a component, the helper switches off the whole object, not just that component.
    DoSetActive(&light, false);
    EXPECT_FALSE(object->activeSelf());
    DoSetActive(object, true);
    EXPECT_TRUE(object->activeSelf());

    engine::Ref<engine::SceneObject> gone = engine::SceneObject::create("Gone");
    // The handle outlives its object from here on. Every call below must cope with that, and with
    // a plain null, without logging anything.
    engine::destroyImmediate(*gone);
    DoSetActive(gone, false);
    DoSetLayer(gone, 3, true);
    DoSetPostion(gone, glm::vec3(1.0f));
    DoDestroyChild(gone);
    DoSetParent(object, gone);
    EXPECT_EQ(ToSceneObject(gone), nullptr);
    EXPECT_EQ(DoAddComponent<engine::Light>(gone), nullptr);
    EXPECT_EQ(ToSceneObject(nullptr), nullptr);
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(SceneObjectHelpersTest, DoDestroyChildTakesActiveDescendantsChildrenFirstNeverTheTarget) {
    auto root = engine::SceneObject::create("Root");
    auto a = engine::SceneObject::create("A", root.get());
    auto a1 = engine::SceneObject::create("A1", a.get());
    auto hidden = engine::SceneObject::create("Hidden", root.get());
    auto hiddenChild = engine::SceneObject::create("HiddenChild", hidden.get());
    hidden->setActive(false);
    // Destroyed callbacks tell the order.
    struct Witness : engine::Component {
        // Borrowed from the test, not owned. Both witnesses die inside the first DoDestroyChild
        // call, while the vector is still in scope.
        std::vector<std::string>* order = nullptr;
        void onDestroyed() override { order->push_back(name()); }
    };
    std::vector<std::string> order;
    // The pointer must be set before anything is destroyed, because onDestroyed uses it without a
    // null check.
    for (auto* object : {a.get(), a1.get()}) object->addComponent<Witness>()->order = &order;

    // Passing true destroys at once. A1 goes before its parent A, so a callback on a child still
    // runs ahead of its parent's, and Root itself stays.
    DoDestroyChild(root, true);
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "A"}));
    EXPECT_TRUE(root);
    EXPECT_FALSE(a);
    EXPECT_TRUE(hidden && hiddenChild);  // inactive: survives with its subtree

    auto b = engine::SceneObject::create("B", root.get());
    DoDestroyChild(root);  // at the end of the frame
    EXPECT_TRUE(b);
    step();
    EXPECT_FALSE(b);
    EXPECT_TRUE(root && hidden);
}

TEST_F(SceneObjectHelpersTest, LayersGoDownTheWholeTreeOnlyWhenAskedTo) {
    auto root = engine::SceneObject::create("Root");
    auto child = engine::SceneObject::create("Child", root.get());
    auto inactive = engine::SceneObject::create("Inactive", child.get());
    inactive->setActive(false);
    // Without the flag only the named object changes, so the child keeps layer 0.
    DoSetLayer(root, 4);
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(child->layer(), 0);
    // With the flag the change also reaches inactive objects, unlike DoDestroyChild, which leaves
    // them out.
    DoSetLayer(child, 5, true);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(inactive->layer(), 5);
}

TEST_F(SceneObjectHelpersTest, PlacementByAxesKeepsTheOtherCoordinatesInTheChosenSpace) {
    auto parent = engine::SceneObject::create("Parent");
    // The offset of 10 on x makes local and world positions differ, so a helper working in the
    // wrong space is caught.
    parent->transform().setPosition({10, 0, 0});
    auto object = engine::SceneObject::create("Object", parent.get());
    DoSetPostion(object, 1, 2, 3);
    ExpectNear(object->transform().localPosition(), {1, 2, 3});
    // The vector marks which axes take the value. From (1, 2, 3), x and z become 7 while y, marked
    // 0, keeps its 2.
    DoSetPostion(object, 7.0f, glm::vec3(1, 0, 1));
    ExpectNear(object->transform().localPosition(), {7, 2, 7});
    // The final false selects world space. World x goes from 17 to 0, which is 0 - 10 = -10 in the
    // parent's space; y and z stay as they were.
    DoSetPostion(object, 0.0f, glm::vec3(1, 0, 0), false);
    ExpectNear(object->transform().position(), {0, 2, 7});
    ExpectNear(object->transform().localPosition(), {-10, 2, 7});

    auto panel = engine::SceneObject::create("Panel");
    auto& rect = *panel->addComponent<engine::RectTransform>();
    // A non-zero z is set first to show that the rect helper, unlike the axis helpers, does not
    // keep it: z becomes 0.
    panel->transform().setLocalPosition({0, 0, 9});
    DoSetRectLocalPostion(&rect, {4, 5});
    ExpectNear(panel->transform().localPosition(), {4, 5, 0});
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(4, 5));
    DoSetRectLocalPostion(nullptr, {1, 1});

    DoSetRotation(object, glm::vec3(0, 90, 0));
    // Only x is marked, so the 90 degrees on y survive. DoAddRotation then adds to the current
    // angle, 90 + 15 = 105.
    DoSetRotation(object, 30.0f, glm::vec3(1, 0, 0));
    ExpectNear(object->transform().localEulerAngles(), {30, 90, 0});
    DoAddRotation(object, 15.0f, glm::vec3(0, 1, 0));
    ExpectNear(object->transform().localEulerAngles(), {30, 105, 0});

    object->transform().setLocalScale({2, 2, 2});
    // The world reset comes first because the local one below also returns the scale to 1, after
    // which a kept scale of 2 could no longer be seen.
    DoResetTransform(object, false);
    ExpectNear(object->transform().position(), {0, 0, 0});
    ExpectNear(object->transform().localScale(), {2, 2, 2});  // world reset keeps the scale
    DoResetTransform(object);
    ExpectNear(object->transform().localPosition(), {0, 0, 0});
    ExpectNear(object->transform().localScale(), {1, 1, 1});
    ExpectNear(object->transform().localEulerAngles(), {0, 0, 0});
}

TEST_F(SceneObjectHelpersTest,
       ComponentsAreFoundByTypeOrRegisteredNameAddedOnceAndDestroyedAtOnce) {
    auto parent = engine::SceneObject::create("Parent");
    auto child = engine::SceneObject::create("Child", parent.get());
    auto& light = *parent->addComponent<engine::Light>();
    // The plain lookup stays on the object itself; only the InParent form climbs to where the
    // light is.
    EXPECT_EQ(DoGetComponent<engine::Light>(child), nullptr);
    EXPECT_EQ(DoGetComponentInParent<engine::Light>(child), &light);
    EXPECT_EQ(DoGetComponent(parent, "Light"), &light);
    EXPECT_EQ(DoGetComponentInParent(child, "Light"), &light);
    EXPECT_EQ(DoGetComponent(parent, "NoSuchType"), nullptr);

    // An existing component is returned instead of a second one being added, so repeated calls are
    // harmless.
    EXPECT_EQ(DoAddComponent<engine::Light>(parent), &light);
    engine::Light* added = AddComponent_Ex<engine::Light>(child);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, child->getComponent<engine::Light>());

    // Removal takes effect at once, so the lookup right after finds nothing and a second attempt
    // reports false.
    EXPECT_TRUE(DoDestroyComponent<engine::Light>(child));
    EXPECT_EQ(child->getComponent<engine::Light>(), nullptr);
    EXPECT_FALSE(DoDestroyComponent<engine::Light>(child));
    DestroyComponent_Ex<engine::Light>(parent);
    EXPECT_EQ(parent->getComponent<engine::Light>(), nullptr);

    // The _Ex forms log an error for a null target, where DoAddComponent above stayed quiet.
    EXPECT_EQ(AddComponent_Ex<engine::Light>(nullptr), nullptr);
    DestroyComponent_Ex<engine::Light>(nullptr);
    // The whole list is compared, so it also proves that the earlier lookups, the unknown type
    // name included, logged no errors.
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (std::vector<std::string>{"IsNull_Ex errorabc", "IsNull_Ex errorabc"}));
}

TEST_F(SceneObjectHelpersTest, InstantiateExClonesUnderTheParentKeepingLocalPlacement) {
    auto original = engine::SceneObject::create("Glow", engine_->templateScene());
    original->transform().setLocalPosition({1, 0, 0});
    auto& light = *original->addComponent<engine::Light>();
    auto parent = engine::SceneObject::create("Parent");
    // The parent's offset shows which placement is kept: the clone stays at local (1, 0, 0) and so
    // moves to (1, 5, 0) in the world.
    parent->transform().setPosition({0, 5, 0});

    engine::Ref<engine::SceneObject> clone = Instantiate_Ex(original, parent);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->parent(), parent.get());
    ExpectNear(clone->transform().localPosition(), {1, 0, 0});
    // A component can be cloned too. The result is a handle to the new component, and no parent is
    // needed.
    engine::Ref<engine::Light> lightClone = Instantiate_Ex(engine::Ref<engine::Light>(&light));
    ASSERT_TRUE(lightClone);
    EXPECT_NE(lightClone.get(), &light);
    EXPECT_FALSE(Instantiate_Ex(engine::Ref<engine::SceneObject>()));
    DoDestroy(clone);
    DoDestroy(lightClone);
    step();
    EXPECT_FALSE(clone);
    EXPECT_FALSE(lightClone);
}

}  // namespace
}  // namespace lframe::test
