// Colliders hit by rays, ray queries with layer masks, and the physics raycaster that lets the
// event system deliver pointer events to 3D objects.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerInputModule.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::Ray;

class PhysicsTest : public lframe::test::EngineFixture {};

constexpr float kNear = 1e-4f;

void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, kNear);
    EXPECT_NEAR(a.y, b.y, kNear);
    EXPECT_NEAR(a.z, b.z, kNear);
}

TEST_F(PhysicsTest, ABoxIsHitOnTheFaceARayMeetsFirstAndFollowsItsObject) {
    auto crate = engine::SceneObject::create("Crate");
    auto& box = *crate->addComponent<engine::BoxCollider>();
    box.size = {2, 2, 2};
    crate->transform().setPosition({0, 0, 10});

    struct Case {
        const char* what;
        Ray ray;
        float maxDistance;
        std::optional<float> distance;
        glm::vec3 normal;
    };
    const Case cases[] = {
        {"straight on", {{0, 0, 0}, {0, 0, 1}}, 100, 9.0f, {0, 0, -1}},
        {"from the side", {{-5, 0.5f, 10}, {1, 0, 0}}, 100, 4.0f, {-1, 0, 0}},
        {"a longer direction counts in world units", {{0, 0, 0}, {0, 0, 2}}, 100, 9.0f, {0, 0, -1}},
        {"beyond the distance", {{0, 0, 0}, {0, 0, 1}}, 8.5f, std::nullopt, {}},
        {"pointing away", {{0, 0, 0}, {0, 0, -1}}, 100, std::nullopt, {}},
        {"passing beside", {{0, 1.5f, 0}, {0, 0, 1}}, 100, std::nullopt, {}},
        {"from inside", {{0, 0, 10}, {0, 0, 1}}, 100, std::nullopt, {}},
        {"no direction", {{0, 0, 0}, {0, 0, 0}}, 100, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = box.raycast(c.ray, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, kNear);
        expectNear(hit->normal, c.normal);
        EXPECT_EQ(hit->collider, &box);
    }

    // Turned 45 degrees about y and stretched to 4 along its own x: along the world z axis the
    // ray is inside the 4-wide extent until it is within 1 of the centre plane of the 2-deep
    // one, which it meets sqrt(2) before the centre, on the box's front face (local -z).
    crate->transform().setEulerAngles({0, 45, 0});
    crate->transform().setLocalScale({2, 1, 1});
    auto hit = box.raycast({{0, 0, 0}, {0, 0, 1}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    expectNear(hit->normal, glm::normalize(glm::vec3(-1, 0, -1)));
}

TEST_F(PhysicsTest, ASphereStaysRoundAndTakesTheLargestScale) {
    auto ball = engine::SceneObject::create("Ball");
    auto& sphere = *ball->addComponent<engine::SphereCollider>();
    sphere.center = {0, 1, 0};
    ball->transform().setPosition({0, 0, 10});
    ball->transform().setLocalScale({1, 3, 2});              // radius 0.5 x 3
    auto hit = sphere.raycast({{0, 1, 0}, {0, 0, 1}}, 100);  // the centre is at (0, 3, 10)
    EXPECT_FALSE(hit);
    hit = sphere.raycast({{0, 3, 0}, {0, 0, 1}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, kNear);
    expectNear(hit->normal, {0, 0, -1});
    expectNear(hit->point, {0, 3, 8.5f});
    EXPECT_FALSE(sphere.raycast({{0, 3, 10}, {0, 0, 1}}, 100));  // from inside
}

TEST_F(PhysicsTest, QueriesSortHitsAndSkipMaskedDisabledInactiveAndTemplateColliders) {
    auto make = [](const char* name, float z, int layer) -> engine::BoxCollider& {
        auto object = engine::SceneObject::create(name);
        object->transform().setPosition({0, 0, z});
        object->setLayer(layer);
        return *object->addComponent<engine::BoxCollider>();
    };
    auto& far = make("Far", 20, 0);
    auto& near = make("Near", 5, 3);
    auto& off = make("Off", 7, 0);
    off.setEnabled(false);
    make("Hidden", 8, 0).sceneObject().setActive(false);
    engine::SceneObject::create("Template", engine_->templateScene())
        ->addComponent<engine::BoxCollider>();

    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hits = engine::Physics::raycastAll(ray);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_EQ(hits[1].collider, &far);
    EXPECT_EQ(engine::Physics::raycast(ray)->collider, &near);
    EXPECT_EQ(engine::Physics::raycast(ray, engine::Physics::kInfinity, ~(1 << 3))->collider, &far);
    EXPECT_FALSE(engine::Physics::raycast(ray, 10.0f, 1 << 0));
}

/// Counts clicks and keeps the hit of the last one.
class Chest : public engine::Behaviour, public engine::PointerClickHandler {
public:
    int clicks = 0;
    engine::RaycastResult hit;
    void onPointerClick(engine::PointerEventData& data) override {
        ++clicks;
        hit = data.pointerCurrentRaycast;
    }
};

TEST_F(PhysicsTest, APhysicsRaycasterOnACameraDeliversClicksTo3DObjectsOnItsLayers) {
    engine::Screen::setSize(800, 600);
    auto eye = engine::SceneObject::create("Camera");
    auto& rays = *eye->addComponent<engine::PhysicsRaycaster>();
    auto& camera = *eye->getComponent<engine::Camera>();
    EXPECT_EQ(rays.eventMask, -1);
    auto chestObject = engine::SceneObject::create("Chest");
    chestObject->transform().setPosition({0, 0, 10});
    chestObject->setLayer(8);
    chestObject->addComponent<engine::BoxCollider>();
    auto& chest = *chestObject->addComponent<Chest>();
    auto system = engine::SceneObject::create("EventSystem");
    auto& events = system->addComponent<engine::PointerInputModule>()->sceneObject();
    step();

    auto tap = [&](glm::vec2 at) {
        engine_->input().pressMouse(at);
        step();
        engine_->input().releaseMouse(at);
        step();
    };
    tap({400, 300});  // the screen's centre looks straight down +z
    ASSERT_EQ(chest.clicks, 1);
    EXPECT_EQ(chest.hit.kind, engine::RaycasterKind::Physics);
    EXPECT_EQ(chest.hit.module, &rays);
    EXPECT_NEAR(chest.hit.distance, 9.5f - camera.nearClipPlane, 1e-3f);
    expectNear(chest.hit.worldPosition, {0, 0, 9.5f});
    EXPECT_FALSE(events.getComponent<engine::EventSystem>()->isPointerOverUI({400, 300}));

    tap({10, 300});  // beside the chest
    rays.eventMask = 1 << 5;
    tap({400, 300});
    camera.cullingMask = ~(1 << 8);  // what the camera does not draw cannot be pointed at
    rays.eventMask = -1;
    EXPECT_EQ(rays.finalEventMask(), ~(1 << 8));
    tap({400, 300});
    EXPECT_EQ(chest.clicks, 1);

    camera.cullingMask = -1;
    camera.farClipPlane = 9.0f;  // the chest lies beyond the far plane
    tap({400, 300});
    EXPECT_EQ(chest.clicks, 1);
    camera.farClipPlane = 1000.0f;
    tap({400, 300});
    EXPECT_EQ(chest.clicks, 2);
}

}  // namespace
}  // namespace lframe::test
