// The event handler base: which event kinds reach its handler, and a subclass taking one kind
// directly.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/AxisEventData.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/PointerEventData.h"
#include "support/FrameTestSupport.h"
#include "ui/LBase_EventHandler.h"

namespace lframe::test {
namespace {

using Kind = engine::EventTriggerType;

// Records the data kind of each forwarded event.
class Recorder : public LBase_EventHandler {
public:
    // Holds the literals in order of arrival. The tests empty it before each round, so its size is
    // the number of events forwarded in that round.
    std::vector<const char*> got;
    void OnTrigerEvent(engine::PointerEventData&) override { got.push_back("pointer"); }
    void OnTrigerEvent(engine::BaseEventData&) override { got.push_back("base"); }
    void OnTrigerEvent(engine::AxisEventData&) override { got.push_back("axis"); }
};

// Takes drags itself, as a drag-to-rotate control does.
class DragTaker : public Recorder {
public:
    int drags = 0;
    // Does not call the base receiver, so a drag stops here: it is counted, but it is not passed
    // on to OnTrigerEvent.
    void OnDrag(engine::PointerEventData&) override { ++drags; }
};

// Sends one event with the data type that belongs to its kind. The assertion inside ends only this
// helper, so a caller's loop carries on with the next kind after a failure.
void Send(engine::SceneObject& target, Kind kind) {
    engine::PointerEventData pointer(nullptr);
    engine::AxisEventData axis(nullptr);
    engine::BaseEventData base(nullptr);
    // Pointer data is the default; only the kinds named below replace it. A new kind with other
    // data needs its own branch here.
    engine::BaseEventData* data = &pointer;
    if (kind == Kind::Move) data = &axis;
    if (kind == Kind::UpdateSelected || kind == Kind::Select || kind == Kind::Deselect ||
        kind == Kind::Submit || kind == Kind::Cancel)
        data = &base;
    // Has to hold for kinds that are not chosen and for a disabled handler too: the event counts
    // as handled even when nothing is forwarded.
    ASSERT_TRUE(engine::ExecuteEvents::execute(&target, *data, kind));
}

class LBase_EventHandlerTest : public FrameFixture {};

TEST_F(LBase_EventHandlerTest, OnlyTheChosenKindIsForwardedWithItsDataAndOnlyWhileEnabled) {
    auto object = engine::SceneObject::create("Control");
    auto& handler = *object->addComponent<Recorder>();
    EXPECT_EQ(handler.TriggerType, Kind::PointerClick);
    EXPECT_TRUE(handler.IsEnabled);
    struct Case {
        Kind kind;
        const char* data;
    };
    const Case cases[] = {{Kind::PointerEnter, "pointer"},
                          {Kind::PointerClick, "pointer"},
                          {Kind::Scroll, "pointer"},
                          {Kind::UpdateSelected, "base"},
                          {Kind::Deselect, "base"},
                          {Kind::Move, "axis"},
                          {Kind::InitializePotentialDrag, "pointer"},
                          {Kind::EndDrag, "pointer"},
                          {Kind::Cancel, "base"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::toString(c.kind));
        handler.TriggerType = c.kind;
        handler.got.clear();
        // Every kind arrives; only the chosen one goes on.
        for (int k = 0; k < engine::kEventTriggerTypeCount; ++k)
            Send(*object, static_cast<Kind>(k));
        // Exactly one entry shows that the other kinds were dropped. It is an ASSERT because the
        // next line reads element 0.
        ASSERT_EQ(handler.got.size(), 1u);
        EXPECT_STREQ(handler.got[0], c.data);
    }

    handler.TriggerType = Kind::PointerDown;
    // PointerDown is both chosen and among the kinds sent, so an empty record can only come from
    // the flag.
    handler.IsEnabled = false;
    handler.got.clear();
    for (int k = 0; k < engine::kEventTriggerTypeCount; ++k) Send(*object, static_cast<Kind>(k));
    EXPECT_TRUE(handler.got.empty());
}

TEST_F(LBase_EventHandlerTest, AnOverriddenReceiverTakesItsKindWhateverTheFieldsSay) {
    auto object = engine::SceneObject::create("Wheel");
    auto& handler = *object->addComponent<DragTaker>();
    handler.TriggerType = Kind::Drag;
    Send(*object, Kind::Drag);
    // The second drag meets a disabled handler set to another kind. Two counted drags therefore
    // show that the override looks at neither field.
    handler.IsEnabled = false;
    handler.TriggerType = Kind::Drop;
    Send(*object, Kind::Drag);
    EXPECT_EQ(handler.drags, 2);
    EXPECT_TRUE(handler.got.empty());
}

TEST_F(LBase_EventHandlerTest, TheFieldsAreDataOfTheRegisteredType) {
    const engine::ComponentType* type = engine::ComponentRegistry::find("LBase_EventHandler");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& field : type->fields()) names.push_back(field->name());
    // Vectors compare element by element, so the order of the registered fields is checked along
    // with their names.
    EXPECT_EQ(names, (std::vector<std::string>{"TriggerType", "IsEnabled"}));
}

}  // namespace
}  // namespace lframe::test
