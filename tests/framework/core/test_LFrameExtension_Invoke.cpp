// Timed calls of a component's own methods on the manual clock: once, repeating, cancelled by
// method, and refused for callbacks that are not the component's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LFrameExtension_Invoke.h"
#include "engine/frame/FrameTime.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using namespace LFrameExtension;

// Schedules methods of a Lamp by game time and checks when they ran. Lamp stores the time of each
// call, so its lists show both how often and when a method fired. The fixture starts the engine
// before creating the lamp, and the tests then move the clock with step. Pending calls are found
// by component and method, so a callback built anew matches one scheduled earlier.
class Lamp : public engine::Behaviour {
public:
    std::vector<double> blinks;
    std::vector<double> hums;
    void Blink() { blinks.push_back(engine::Time::time()); }
    void Hum() { hums.push_back(engine::Time::time()); }
};

class InvokeTest : public EngineFixture {
protected:
    InvokeTest() {
        engine_->start();
        lamp_ = engine::SceneObject::create("Lamp")->addComponent<Lamp>().get();
    }
    // Not owning: the scene object holds the component, and the pointer dangles once that object
    // is destroyed.
    Lamp* lamp_ = nullptr;
};

TEST_F(InvokeTest, ACallRunsOnceAfterItsScaledDelayAndRepeatsUntilCancelledByMethod) {
    const auto blink = FrameAction<>::Bind(lamp_, &Lamp::Blink);
    const auto hum = FrameAction<>::Bind(lamp_, &Lamp::Hum);
    InvokeEx(lamp_, blink, 0.5f);
    // First call at 0.25, then one each 0.5: 0.25 and 0.75 fall within the first second, 1.25 does
    // not.
    InvokeRepeating_Ex(lamp_, hum, 0.25f, 0.5f);
    EXPECT_TRUE(IsInvoking_Ex(lamp_, blink));
    EXPECT_TRUE(IsInvoking_Ex(lamp_, FrameAction<>::Bind(lamp_, &Lamp::Hum)));  // by method

    step(0.25, 4);  // 1 s
    EXPECT_EQ(lamp_->blinks, (std::vector<double>{0.5}));
    EXPECT_EQ(lamp_->hums, (std::vector<double>{0.25, 0.75}));
    EXPECT_FALSE(IsInvoking_Ex(lamp_, blink));
    EXPECT_TRUE(IsInvoking_Ex(lamp_, hum));

    CancelInvokeEx(lamp_, hum);
    EXPECT_FALSE(IsInvoking_Ex(lamp_, hum));
    engine::Time::setTimeScale(0.5f);
    InvokeEx(lamp_, blink, 0.5f);  // half speed: a second of frames
    // Four frames of 0.25 at half speed make 0.5 s of game time, just enough for the second blink.
    // The cancelled hum stays at two.
    step(0.25, 4);
    EXPECT_EQ(lamp_->hums.size(), 2u);
    EXPECT_EQ(lamp_->blinks.size(), 2u);
}

TEST_F(InvokeTest, ACallbackThatIsNotAMethodOfThatComponentIsRefusedAndNothingIsScheduled) {
    Lamp& other = *engine::SceneObject::create("Other")->addComponent<Lamp>();
    int lambdaCalls = 0;
    // A lambda, a method of another lamp, two methods combined, and an empty action: none is
    // exactly one method of lamp_.
    const FrameAction<> cases[] = {
        FrameAction<>([&lambdaCalls] { ++lambdaCalls; }),
        FrameAction<>::Bind(&other, &Lamp::Blink),
        FrameAction<>::Bind(lamp_, &Lamp::Blink) + FrameAction<>::Bind(lamp_, &Lamp::Hum),
        FrameAction<>(),
    };
    for (const auto& callback : cases) {
        InvokeEx(lamp_, callback, 0.1f);
        InvokeRepeating_Ex(lamp_, callback, 0.1f, 0.1f);
        EXPECT_FALSE(IsInvoking_Ex(lamp_, callback));
    }
    EXPECT_FALSE(lamp_->hasPendingDelayedCall());
    step(0.5);
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_TRUE(other.blinks.empty() && lamp_->blinks.empty());
    // Four callbacks, each refused once by InvokeEx and once by InvokeRepeating_Ex, which share
    // the same text.
    EXPECT_EQ(log_.count(engine::LogType::Error, "InvokeEx: the callback is not a method of Lamp"),
              8);
}

TEST_F(InvokeTest, PendingCallsEndWithTheComponentAndAGoneComponentSchedulesNothing) {
    const auto blink = FrameAction<>::Bind(lamp_, &Lamp::Blink);
    InvokeRepeating_Ex(lamp_, blink, 0.1f, 0.1f);
    // Taken while the lamp lives. After the destruction the test must go through this handle,
    // since lamp_ no longer points to an object.
    const engine::Ref<engine::Behaviour> handle(lamp_);
    engine::destroyImmediate(lamp_->sceneObject());
    step(0.5);
    EXPECT_FALSE(IsInvoking_Ex(handle, blink));
    InvokeEx(handle, blink, 0.1f);
    CancelInvokeEx(handle, blink);
    step(0.5);
    // Unlike a wrong callback, a gone component is ignored without any message.
    EXPECT_TRUE(log_.messages().empty());
}

}  // namespace
}  // namespace lframe::test
