// The component registry: lookups, fields by name, operations, inherited descriptions.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::ComponentRegistry;

// Looks component types up by name or by class and then works on live components through those
// descriptions: setting, reading and copying fields, calling operations and adding a component to
// an object. Calls with an unknown name or a value of the wrong type are refused by a false or
// empty answer, not by an exception. The fixture's log_ collects the messages that go with
// refusals. Each test creates its own objects and shares only the registered types.
class ComponentRegistryTest : public lframe::test::EngineFixture {};

TEST_F(ComponentRegistryTest, TypesAreFoundByNameAndByClass) {
    const engine::ComponentType* probe = ComponentRegistry::find("Probe");
    ASSERT_NE(probe, nullptr);
    // Both lookups must give the same pointer: a type has one description, whichever way it is
    // found.
    EXPECT_EQ(ComponentRegistry::find(typeid(Probe)), probe);
    EXPECT_EQ(probe->field("target")->kind(), engine::FieldKind::ObjectReference);
    EXPECT_EQ(probe->field("partner")->kind(), engine::FieldKind::ComponentReference);
    EXPECT_EQ(probe->field("onValue")->kind(), engine::FieldKind::Event);
    EXPECT_EQ(probe->operation("Add")->argumentKind(), engine::OperationArgumentKind::Integer);
    EXPECT_EQ(ComponentRegistry::find("Nope"), nullptr);
    // The engine's own types are always there.
    EXPECT_NE(ComponentRegistry::find("Light"), nullptr);
}

TEST_F(ComponentRegistryTest, PropertiesByNameGoThroughSettersAndRefuseOtherTypes) {
    auto object = engine::SceneObject::create("Meter");
    auto& gauge = *object->addComponent<Gauge>();
    // True means that the name and the type matched, not that the value was kept as given: the
    // setter turns -3 into 0 and the call still succeeds.
    EXPECT_TRUE(ComponentRegistry::setProperty(gauge, "level", -3.0f));
    EXPECT_EQ(gauge.level(), 0.0f);  // the setter's rule applied
    EXPECT_EQ(ComponentRegistry::getProperty<float>(gauge, "level"), 0.0f);
    EXPECT_FALSE(ComponentRegistry::setProperty(gauge, "level", 3));  // an int, not a float
    EXPECT_FALSE(ComponentRegistry::setProperty(gauge, "height", 1.0f));
    // Reading under another type gives an empty optional, not a converted number.
    EXPECT_FALSE(ComponentRegistry::getProperty<int>(gauge, "level").has_value());
    // Three calls were refused above but two errors are logged, so not every refusal leaves a
    // message.
    EXPECT_EQ(log_.count(engine::LogType::Error), 2);
}

TEST_F(ComponentRegistryTest, CopyPropertiesTakesTheFieldsBothTypesShare) {
    auto object = engine::SceneObject::create("Meters");
    auto& small = *object->addComponent<Gauge>();
    auto& big = *object->addComponent<BigGauge>();
    small.setLevel(0.8f);
    big.scale = 3;
    // Only level exists in both types, hence 1; scale belongs to BigGauge alone and keeps its 3.
    EXPECT_EQ(ComponentRegistry::copyProperties(small, big), 1u);
    EXPECT_FLOAT_EQ(big.level(), 0.8f);
    EXPECT_EQ(big.scale, 3);
    // The derived type lists its base's fields first.
    const auto& fields = ComponentRegistry::find("BigGauge")->fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->name(), "level");
    EXPECT_EQ(fields[1]->name(), "scale");

    auto lamp = engine::SceneObject::create("Lamp");
    auto& a = *lamp->addComponent<engine::Light>();
    // The handle that create returns is gone after this statement while b is used below, so the
    // test relies on the object outliving it.
    auto& b = *engine::SceneObject::create("Lamp2")->addComponent<engine::Light>();
    // Only three values are set, yet the copy below counts all eight shared fields: the result
    // says how many were copied, not how many differed.
    a.setColor(engine::Color::red);
    a.setIntensity(4.0f);
    a.setRange(2.5f);
    // type, bake mode, colour, intensity, range, spot angle, shadows, culling mask.
    EXPECT_EQ(ComponentRegistry::copyProperties(a, b), 8u);
    EXPECT_EQ(b.color(), engine::Color::red);
    EXPECT_FLOAT_EQ(b.intensity(), 4.0f);
    EXPECT_FLOAT_EQ(b.range(), 2.5f);
}

TEST_F(ComponentRegistryTest, OperationsAreCalledOnlyWithAnArgumentThatFits) {
    auto object = engine::SceneObject::create("Target");
    auto& probe = *object->addComponent<Probe>();
    EXPECT_TRUE(ComponentRegistry::invoke(probe, "Poke"));
    EXPECT_TRUE(ComponentRegistry::invoke(probe, "Add", std::int64_t{4}));
    EXPECT_TRUE(ComponentRegistry::invoke(probe, "Grow", std::int64_t{2}));  // an integer fits
    EXPECT_TRUE(ComponentRegistry::invoke(probe, "Say", std::string("hi")));
    // A text is not parsed into a number, and the 4.5 on the next line is not cut down to 4.
    EXPECT_FALSE(ComponentRegistry::invoke(probe, "Add", std::string("4")));
    EXPECT_FALSE(ComponentRegistry::invoke(probe, "Add", 4.5));
    EXPECT_FALSE(ComponentRegistry::invoke(probe, "Jump"));
    // The totals show that refused calls never ran: added is 4 from the single accepted Add.
    EXPECT_EQ(probe.pokes, 1);
    EXPECT_EQ(probe.added, 4);
    EXPECT_FLOAT_EQ(probe.grown, 2.0f);
    EXPECT_EQ(probe.said, "hi");
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "Probe.Add takes an integer, not a text"));
}

TEST_F(ComponentRegistryTest, MadeFromTheRegistryWithItsRequirements) {
    auto object = engine::SceneObject::create("Clock");
    engine::Component* dial = ComponentRegistry::find("Dial")->addTo(*object);
    ASSERT_NE(dynamic_cast<Dial*>(dial), nullptr);
    // Nothing here adds a Gauge; it can only have come with the Dial, which requires it.
    EXPECT_NE(object->getComponent<Gauge>(), nullptr);
}

}  // namespace
}  // namespace lframe::test
