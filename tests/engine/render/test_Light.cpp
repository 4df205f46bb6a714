// Lights: registration over the object lifecycle and the lookup by type and layer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/render/Light.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::Light;
using engine::LightType;
using Lights = std::vector<Light*>;

// Follows the list of lights through creation, first activation, destruction and engine shutdown,
// then checks the lookup by type and layer. The list and the lookup return pointers in the order
// the lights were registered, and the tests compare whole vectors, so order matters as much as
// membership. The list holds lights whatever their type; the lookup narrows it by the type, layer
// and active state found at the time of the call.
class LightTest : public lframe::test::EngineFixture {};

TEST_F(LightTest, RegistryFollowsCreationAndDestruction) {
    auto lamp = engine::SceneObject::create("Lamp");
    auto sleeping = engine::SceneObject::create("Sleeping");
    // The object has to be inactive before the component is added; otherwise the light would be
    // listed at once.
    sleeping->setActive(false);
    Light& first = *lamp->addComponent<Light>();
    Light& dormant = *sleeping->addComponent<Light>();  // created only on first activation
    EXPECT_EQ(Light::allLights(), (Lights{&first}));

    sleeping->setActive(true);
    EXPECT_EQ(Light::allLights(), (Lights{&first, &dormant}));

    engine::destroy(first);
    EXPECT_EQ(Light::allLights().size(), 2u);  // a deferred destroy keeps it until the frame ends
    // Ending the frame carries out the deferred destroy. The lamp object itself stays; just its
    // light goes.
    step();
    EXPECT_EQ(Light::allLights(), (Lights{&dormant}));

    // Destroying the object takes its light with it, and the immediate form needs no frame to
    // pass.
    engine::destroyImmediate(*sleeping);
    EXPECT_TRUE(Light::allLights().empty());
}

TEST_F(LightTest, ShutdownEmptiesTheRegistry) {
    auto lamp = engine::SceneObject::create("Lamp");
    lamp->addComponent<Light>();
    engine::SceneObject::create("Child", lamp.get())->addComponent<Light>();
    // Makes sure both lights, the child's too, are listed first, so that the empty list afterwards
    // means something.
    ASSERT_EQ(Light::allLights().size(), 2u);
    resetEngine();
    EXPECT_TRUE(Light::allLights().empty());
}

TEST_F(LightTest, GetLightsMatchesTypeLayerAndActiveHierarchy) {
    auto make = [](const char* name, LightType type, int layer,
                   engine::SceneObject* parent = nullptr) {
        auto object = engine::SceneObject::create(name, parent);
        object->setLayer(layer);
        Light& light = *object->addComponent<Light>();
        // The type is set after the light is registered, so the lookup has to go by the current
        // type and not by the one at creation.
        light.setType(type);
        return &light;
    };
    Light* spot0 = make("Spot0", LightType::Spot, 0);
    Light* point0 = make("Point0", LightType::Point, 0);
    Light* spot5 = make("Spot5", LightType::Spot, 5);
    Light* spot0b = make("Spot0b", LightType::Spot, 0);
    Light* nested = make("Nested", LightType::Spot, 0, &spot0b->sceneObject());
    nested->setBakeMode(engine::LightBakeMode::Baked);  // the bake mode does not filter here

    // A nested light counts like a root one, and the result keeps creation order.
    EXPECT_EQ(Light::getLights(LightType::Spot, 0), (Lights{spot0, spot0b, nested}));
    EXPECT_EQ(Light::getLights(LightType::Point, 0), (Lights{point0}));
    EXPECT_EQ(Light::getLights(LightType::Spot, 5), (Lights{spot5}));
    EXPECT_TRUE(Light::getLights(LightType::Area, 0).empty());

    // The layer is read when asked, and an inactive parent hides its children's lights.
    spot0->sceneObject().setLayer(7);
    // This hides spot0b and, through the hierarchy, nested. With spot0 moved to layer 7, none of
    // the three spots is left on layer 0.
    spot0b->sceneObject().setActive(false);
    EXPECT_TRUE(Light::getLights(LightType::Spot, 0).empty());
    EXPECT_EQ(Light::getLights(LightType::Spot, 7), (Lights{spot0}));
}

TEST_F(LightTest, BakeModeDecidesRealtimeAndNumbersAreStable) {
    auto lamp = engine::SceneObject::create("Lamp");
    Light& light = *lamp->addComponent<Light>();
    EXPECT_EQ(light.type(), LightType::Point);
    EXPECT_TRUE(light.isRealtime());
    light.setBakeMode(engine::LightBakeMode::Mixed);
    // Mixed still counts as realtime; of the modes tried here, Baked alone does not.
    EXPECT_TRUE(light.isRealtime());
    light.setBakeMode(engine::LightBakeMode::Baked);
    EXPECT_FALSE(light.isRealtime());
    // A negative intensity is clamped to zero rather than stored.
    light.setIntensity(-1.0f);
    EXPECT_EQ(light.intensity(), 0.0f);

    // Reordering the enumerators would change these values and fail here.
    EXPECT_EQ(static_cast<int>(LightType::Spot), 0);
    EXPECT_EQ(static_cast<int>(LightType::Directional), 1);
    EXPECT_EQ(static_cast<int>(LightType::Point), 2);
    EXPECT_EQ(static_cast<int>(LightType::Area), 3);
}

}  // namespace
}  // namespace lframe::test
