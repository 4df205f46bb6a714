// Scene objects and transforms: lookups, layers, placement and re-parenting.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/log/LogCapture.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class Marker : public engine::Behaviour {};
class OtherMarker : public engine::Behaviour {};

class SceneObjectTest : public lframe::test::EngineFixture {};

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST_F(SceneObjectTest, ChildLookupByNameAndPathIncludesInactive) {
    auto root = engine::SceneObject::create("Root");
    auto panel = engine::SceneObject::create("Panel", root.get());
    auto title = engine::SceneObject::create("Title", panel.get());
    title->setActive(false);
    EXPECT_EQ(root->findChild("Panel"), panel.get());
    EXPECT_EQ(root->findChild("Panel/Title"), title.get());
    EXPECT_EQ(root->findChild("Title"), nullptr);  // not a direct child
    EXPECT_EQ(root->findChild("Panel/Missing"), nullptr);
    EXPECT_EQ(root->findChild(""), nullptr);
}

TEST_F(SceneObjectTest, ComponentSearchesOverChildrenAndParents) {
    auto root = engine::SceneObject::create("Root");
    auto child = engine::SceneObject::create("Child", root.get());
    auto leaf = engine::SceneObject::create("Leaf", child.get());
    auto& deep = *leaf->addComponent<Marker>();
    root->addComponent<OtherMarker>();
    EXPECT_EQ(root->getComponentInChildren<Marker>(), &deep);
    EXPECT_EQ(leaf->getComponentInParent<OtherMarker>(), root->getComponent<OtherMarker>());
    child->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(true), &deep);
    EXPECT_EQ(root->getComponentsInChildren<engine::Behaviour>(true).size(), 2u);
    EXPECT_EQ(root->getComponentsInChildren<engine::Behaviour>(false).size(), 1u);
}

TEST_F(SceneObjectTest, LayerIsLimitedToThirtyTwo) {
    auto object = engine::SceneObject::create("A");
    object->setLayer(31);
    EXPECT_EQ(object->layer(), 31);
    object->setLayer(32);
    object->setLayer(-1);
    EXPECT_EQ(object->layer(), 31);
    EXPECT_EQ(log_.count(engine::LogType::Error), 2);
}

TEST_F(SceneObjectTest, EulerAnglesApplyZThenXThenY) {
    glm::quat q = engine::Transform::rotationFromEuler({90, 90, 0});
    // z first (none), then x 90: +y goes to +z; then y 90: +z goes to +x.
    EXPECT_TRUE(near(q * glm::vec3(0, 1, 0), {1, 0, 0}));
    glm::quat r = engine::Transform::rotationFromEuler({0, 90, 90});
    // z 90 first: +x goes to +y; x none; y 90 leaves +y.
    EXPECT_TRUE(near(r * glm::vec3(1, 0, 0), {0, 1, 0}));
    for (glm::vec3 e : {glm::vec3{10, 20, 30}, glm::vec3{350, 45, 200}, glm::vec3{0, 270, 5}})
        EXPECT_TRUE(near(engine::Transform::eulerAnglesOf(engine::Transform::rotationFromEuler(e)),
                         e, 1e-2f))
            << e.x;
}

TEST_F(SceneObjectTest, ReparentKeepsWorldOrLocalPlacement) {
    auto parent = engine::SceneObject::create("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto a = engine::SceneObject::create("A");
    a->transform().setLocalPosition({10, 0, 2});
    a->transform().setParent(&parent->transform(), true);
    EXPECT_TRUE(near(a->transform().position(), {10, 0, 2}));
    EXPECT_TRUE(near(a->transform().lossyScale(), {1, 1, 1}));
    auto b = engine::SceneObject::create("B");
    b->transform().setLocalPosition({1, 0, 0});
    b->transform().setParent(&parent->transform(), false);
    EXPECT_TRUE(near(b->transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(near(b->transform().position(), {10, 0, -2}));  // scaled by 2, turned 90° about y
    EXPECT_EQ(parent->transform().childCount(), 2u);
    EXPECT_EQ(b->transform().siblingIndex(), 1u);
    EXPECT_FALSE(parent->transform().setParent(&b->transform()));  // no cycles
}

TEST_F(SceneObjectTest, KeptAliveObjectsLeaveTheSceneWithTheirSubtree) {
    auto root = engine::SceneObject::create("LFrame");
    auto child = engine::SceneObject::create("LTime", root.get());
    child->keepAliveAcrossScenes();  // marks the whole tree through its root
    EXPECT_TRUE(root->isKeptAlive());
    EXPECT_TRUE(child->isKeptAlive());
    EXPECT_EQ(engine_->activeScene().objectCount(), 0u);
    engine_->unloadScene(engine_->activeScene());
    EXPECT_TRUE(root);
    EXPECT_TRUE(child);
}

TEST_F(SceneObjectTest, MovingUnderAnInactiveParentDisablesTheBehaviour) {
    auto hidden = engine::SceneObject::create("Hidden");
    hidden->setActive(false);
    auto object = engine::SceneObject::create("A");
    auto& marker = *object->addComponent<Marker>();
    EXPECT_TRUE(marker.isActiveAndEnabled());
    object->transform().setParent(&hidden->transform());
    EXPECT_FALSE(object->activeInHierarchy());
    EXPECT_FALSE(marker.isActiveAndEnabled());
}

// Adds a component to its own object from its destroyed callback, as cleanup code may do.
class AddsOnDestroy : public engine::Component {
public:
    engine::Ref<Marker>* added = nullptr;

protected:
    void onDestroyed() override { *added = sceneObject().addComponent<Marker>(); }
};

TEST_F(SceneObjectTest, ADestroyedObjectRefusesComponentsAndChildrenWithoutDangling) {
    auto object = engine::SceneObject::create("Doomed");
    engine::Ref<Marker> fromCallback;
    object->addComponent<AddsOnDestroy>()->added = &fromCallback;
    engine::SceneObject* raw = object.get();  // its memory stays until the end of the frame
    engine::destroyImmediate(*raw);

    engine::Ref<Marker> late = raw->addComponent<Marker>();
    EXPECT_FALSE(late);
    EXPECT_THROW((void)*late, engine::DeadReferenceError);
    EXPECT_FALSE(fromCallback);
    EXPECT_FALSE(engine::SceneObject::create("Orphan", raw));
    auto other = engine::SceneObject::create("Other");
    EXPECT_FALSE(other->transform().setParent(&raw->transform()));
    EXPECT_EQ(other->parent(), nullptr);
    step();  // the destroyed object's memory goes; nothing may point into it
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_EQ(engine_->activeScene().objectCount(), 1u);
}

}  // namespace

namespace {

TEST_F(SceneObjectTest, MissingComponentEntriesReadAbsentInTheirPlace) {
    auto object = engine::SceneObject::create("FromTemplate");
    auto& first = *object->addComponent<Marker>();
    object->addMissingComponent("Game.RemovedScript");
    auto& third = *object->addComponent<OtherMarker>();
    EXPECT_EQ(object->componentEntries(),
              (std::vector<engine::Component*>{&first, nullptr, &third}));
    engine::destroyImmediate(first);
    EXPECT_EQ(object->componentEntries(), (std::vector<engine::Component*>{nullptr, &third}));
    EXPECT_EQ(object->missingComponentTypes(), (std::vector<std::string>{"Game.RemovedScript"}));
    EXPECT_EQ(object->components().size(), 1u);
}

}  // namespace

namespace {

TEST_F(SceneObjectTest, RotateTurnsAboutOwnOrWorldAxes) {
    auto parent = engine::SceneObject::create("Parent");
    parent->transform().setLocalEulerAngles({0, 90, 0});
    auto child = engine::SceneObject::create("Child", parent.get());
    // About its own x axis, which the parent's turn points along world -z.
    child->transform().rotate({90, 0, 0}, engine::Space::Self);
    EXPECT_TRUE(near(child->transform().localEulerAngles(), {90, 0, 0}));
    EXPECT_TRUE(near(child->transform().rotation() * glm::vec3(0, 1, 0), {1, 0, 0}));
    child->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    // About the world's x axis: world +y goes to world +z, whatever the parent's turn.
    child->transform().rotate({90, 0, 0}, engine::Space::World);
    EXPECT_TRUE(near(child->transform().rotation() * glm::vec3(0, 1, 0), {0, 0, 1}));
}

class Gauge : public engine::Component {};
class Dial : public engine::Component {
public:
    using RequiredComponents = engine::RequiredComponents<Gauge, Marker>;
};

TEST_F(SceneObjectTest, RequiredComponentsAreAddedOnlyWhenMissing) {
    auto object = engine::SceneObject::create("Panel");
    auto& marker = *object->addComponent<Marker>();
    auto& dial = *object->addComponent<Dial>();
    auto entries = object->components();
    ASSERT_EQ(entries.size(), 3u);  // the marker, the gauge the dial required, the dial
    EXPECT_EQ(entries[0], &marker);
    EXPECT_NE(dynamic_cast<Gauge*>(entries[1]), nullptr);
    EXPECT_EQ(entries[2], &dial);

    // A destroyed object refuses the component, and adds none of those it requires.
    engine::SceneObject* doomed = engine::SceneObject::create("Doomed").get();
    engine::destroyImmediate(*doomed);
    engine::LogCapture log;
    EXPECT_FALSE(doomed->addComponent<Dial>());
    EXPECT_TRUE(doomed->components().empty());
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
}

TEST_F(SceneObjectTest, ARequiredComponentStaysWhileItsDependentLives) {
    auto object = engine::SceneObject::create("Panel");
    engine::Ref<Dial> dial = object->addComponent<Dial>();
    engine::Ref<Gauge> gauge(*object->getComponent<Gauge>());
    engine::Ref<Marker> marker(*object->getComponent<Marker>());
    const std::vector<engine::Component*> before = object->components();

    engine::destroy(*gauge);
    engine::destroyImmediate(*marker);
    step();
    EXPECT_TRUE(gauge);
    EXPECT_TRUE(marker);
    EXPECT_FALSE(gauge->isBeingDestroyed());
    EXPECT_EQ(object->components(), before);
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (std::vector<std::string>{
                  "destroy: the Gauge of Panel is required by its Dial; destroy the Dial first",
                  "destroyImmediate: the Marker of Panel is required by its Dial; destroy the "
                  "Dial first"}));

    // With a second gauge either one may go, but not the last.
    engine::Ref<Gauge> spare = object->addComponent<Gauge>();
    engine::destroyImmediate(*gauge);
    EXPECT_FALSE(gauge);
    engine::destroyImmediate(*spare);
    EXPECT_TRUE(spare);
    EXPECT_EQ(log_.count(engine::LogType::Error), 3);

    // The dependent first, then what it required: a deferred destroy of the dependent is enough.
    engine::destroy(*dial);
    engine::destroy(*spare);
    engine::destroyImmediate(*marker);
    EXPECT_FALSE(marker);
    step();
    EXPECT_FALSE(dial);
    EXPECT_FALSE(spare);
    EXPECT_TRUE(object->components().empty());
    EXPECT_EQ(log_.count(engine::LogType::Error), 3);
}

TEST_F(SceneObjectTest, DestroyingTheWholeObjectTakesRequiredComponentsWithoutComplaint) {
    auto deferred = engine::SceneObject::create("Deferred");
    auto now = engine::SceneObject::create("Now");
    engine::Ref<Dial> dial = deferred->addComponent<Dial>();
    engine::Ref<Gauge> gauge(*deferred->getComponent<Gauge>());
    now->addComponent<Dial>();
    engine::destroy(*deferred);
    engine::destroy(*gauge);  // its object goes anyway
    engine::destroyImmediate(*now);
    EXPECT_FALSE(now);
    step();
    EXPECT_FALSE(deferred);
    EXPECT_FALSE(dial);
    EXPECT_FALSE(gauge);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
}

TEST_F(SceneObjectTest, DataComponentsHaveAnEnabledFlag) {
    auto object = engine::SceneObject::create("Camera");
    auto& gauge = *object->addComponent<Gauge>();
    EXPECT_TRUE(gauge.isActiveAndEnabled());
    gauge.setEnabled(false);
    EXPECT_FALSE(gauge.enabled());
    EXPECT_FALSE(gauge.isActiveAndEnabled());
    gauge.setEnabled(true);
    object->setActive(false);
    EXPECT_TRUE(gauge.enabled());
    EXPECT_FALSE(gauge.isActiveAndEnabled());
}

TEST_F(SceneObjectTest, TemplateObjectsRunNoCallbacksAndStayOutOfScenes) {
    auto templ = engine::SceneObject::create("Template", engine_->templateScene());
    auto& marker = *templ->addComponent<Marker>();
    auto child = engine::SceneObject::create("Child", templ.get());
    EXPECT_TRUE(child->isTemplate());
    EXPECT_TRUE(templ->activeSelf());
    EXPECT_FALSE(templ->activeInHierarchy());
    EXPECT_FALSE(marker.isActiveAndEnabled());
    step();
    auto live = engine::SceneObject::create("Live");
    EXPECT_FALSE(child->transform().setParent(&live->transform()));
    EXPECT_FALSE(live->transform().setParent(&templ->transform()));
    EXPECT_EQ(log_.count(engine::LogType::Error), 2);
    EXPECT_EQ(child->parent(), templ.get());
}

}  // namespace
}  // namespace lframe::test
