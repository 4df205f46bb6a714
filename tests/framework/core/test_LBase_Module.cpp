// LBase_Module's tick protocol and resource-id mapping, LBase_Entity's asset name, the
// singletons, and the type names modules are named after.
#include <atomic>
#include <chrono>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/IPoolObject.h"
#include "core/LBase_Entity.h"
#include "core/LBase_Module.h"
#include "core/LSingleton.h"
#include "core/LSingleton_Internal.h"
#include "core/TypeName.h"
#include "engine/object/SceneObject.h"
#include "support/FrameTestSupport.h"
#include "time/LTime.h"

namespace lframe::test {
namespace {

// The tests drive a module by calling InternalTick directly and then read the STimeInfo values
// that ModuleA recorded in ticks and logicTicks.
class LBase_ModuleTest : public EngineFixture {
protected:
    // Puts the module on a new scene object of its own, so the tests share no module state.
    ModuleA& AddModule() { return *engine::SceneObject::create("Module")->addComponent<ModuleA>(); }
};

TEST_F(LBase_ModuleTest, TickLogicScaleIsLimitedBelowByZeroOnly) {
    ModuleA& module = AddModule();
    EXPECT_FLOAT_EQ(module.TickLogicScale(), 1.0f);
    // Negative values are stored as 0, however small they are. There is no upper limit: 1000 is
    // kept as it is.
    const struct {
        float set;
        float stored;
    } cases[] = {{-2.0f, 0.0f},  {5.0f, 5.0f},    {0.0f, 0.0f},
                 {0.25f, 0.25f}, {-0.001f, 0.0f}, {1000.0f, 1000.0f}};
    for (const auto& c : cases) {
        module.SetTickLogicScale(c.set);
        EXPECT_FLOAT_EQ(module.TickLogicScale(), c.stored) << "set " << c.set;
    }
}

TEST_F(LBase_ModuleTest, TickLogicGetsTheRawSecondsWithTheModulesScaleInPlaceOfTheFrames) {
    ModuleA& module = AddModule();
    module.SetTickLogicScale(3.0f);
    // The frame's 0.5 seconds and scale 2 reach the plain tick unchanged. The logic tick gets the
    // same 0.5 seconds with scale 3 instead, giving 0.5 * 3 = 1.5. Multiplying both scales would
    // give 3.
    module.InternalTick(STimeInfo{0.5f, 2.0f});

    ASSERT_EQ(module.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(module.ticks[0]._ElapseSecond, 0.5f);
    EXPECT_FLOAT_EQ(module.ticks[0].TickScale, 2.0f);
    ASSERT_EQ(module.logicTicks.size(), 1u);
    EXPECT_FLOAT_EQ(module.logicTicks[0]._ElapseSecond, 0.5f);
    EXPECT_FLOAT_EQ(module.logicTicks[0].TickScale, 3.0f);
    EXPECT_FLOAT_EQ(module.logicTicks[0].ElapseSecond(), 1.5f);

    module.SetTickLogicScale(0.0f);  // frozen logic
    module.InternalTick(STimeInfo{0.5f, 1.0f});
    // A scale of 0 does not switch the logic tick off: it is still called, with an elapsed time of
    // 0. The plain tick keeps its own 0.5 seconds.
    EXPECT_FLOAT_EQ(module.logicTicks.back().ElapseSecond(), 0.0f);
    EXPECT_FLOAT_EQ(module.ticks.back().ElapseSecond(), 0.5f);
}

TEST_F(LBase_ModuleTest, WithTheLogicTickOffOnlyTickRuns) {
    ModuleA& module = AddModule();
    module.SetTickLogicActive(false);
    module.InternalTick(STimeInfo{0.1f, 1.0f});
    module.InternalTick(STimeInfo{0.1f, 1.0f});
    EXPECT_EQ(module.ticks.size(), 2u);
    EXPECT_TRUE(module.logicTicks.empty());

    module.SetTickLogicActive(true);
    module.InternalTick(STimeInfo{0.1f, 1.0f});
    // Three frames have passed but there is one logic tick, so the two frames missed while it was
    // off are not made up for.
    EXPECT_EQ(module.logicTicks.size(), 1u);
}

TEST_F(LBase_ModuleTest, GetResPathAsksTheMappingOrLogsTheModuleAndId) {
    ModuleA& module = AddModule();
    // With no mapping set, the result is an empty string plus one error that names the module type
    // and the id.
    EXPECT_EQ(module.GetResPath(7), "");
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (std::vector<std::string>{"GetResPath not override module = ModuleA resId = 7 "}));

    module.ResIdToResPath =
        FrameFunc<int, std::string>([](int id) { return "UI/Form_" + std::to_string(id); });
    EXPECT_EQ(module.GetResPath(12), "UI/Form_12");
    // The count is still the one error from the unmapped call, so a mapped lookup logs nothing.
    EXPECT_EQ(log_.count(engine::LogType::Error), 1);
}

class Crate final : public LBase_Entity {};

TEST_F(LBase_ModuleTest, EntityKeepsTheAssetNameSetThroughEitherSetter) {
    Crate& crate = *engine::SceneObject::create("Crate")->addComponent<Crate>();
    EXPECT_EQ(crate.AssetName(), "");
    // One setter is called through the pool interface and the other on the entity. Both change the
    // same name, and the later call wins.
    IPoolObject& pooled = crate;
    pooled.SetAssetName("Prefabs/Crate");
    EXPECT_EQ(pooled.AssetName(), "Prefabs/Crate");
    crate.ForceSetAssetName("Prefabs/BigCrate");
    EXPECT_EQ(crate.AssetName(), "Prefabs/BigCrate");
}

// Atomic because constructors running at the same time on several threads would otherwise race on
// the counter itself.
std::atomic<int> gRegistryConstructions{0};

class Registry : public LSingleton<Registry> {
public:
    Registry() {
        ++gRegistryConstructions;
        // Widen the window in which racing first callers could each make one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int value = 0;
};

class InternalRegistry : public LSingleton_Internal<InternalRegistry> {
public:
    int value = 0;
};

TEST(LSingletonTest, RacingFirstCallersGetOneInstanceMadeOnce) {
    std::vector<std::thread> threads;
    std::vector<Registry*> seen(8, nullptr);
    // Holds all eight threads until the last one has arrived, so their first calls to Instance
    // overlap. Without it an early thread could finish the construction before the others had
    // started.
    std::latch go(static_cast<std::ptrdiff_t>(seen.size()));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element of a vector that is not resized, so the writes need no lock.
        threads.emplace_back([&seen, &go, i] {
            go.arrive_and_wait();
            seen[i] = &Registry::Instance();
        });
    }
    // Joining first makes the threads' writes to seen visible before the next line reads them.
    for (auto& t : threads) t.join();
    for (Registry* r : seen) EXPECT_EQ(r, &Registry::Instance());
    EXPECT_EQ(gRegistryConstructions.load(), 1);

    Registry::Instance().value = 4;
    EXPECT_EQ(Registry::Instance().value, 4);
    InternalRegistry::Instance().value = 9;
    EXPECT_EQ(&InternalRegistry::Instance(), &InternalRegistry::Instance());
    EXPECT_EQ(InternalRegistry::Instance().value, 9);
}

namespace inner {
struct Nested {
    struct Deeper {};
};
template <class T>
struct Box {};
}  // namespace inner

TEST(TypeNameTest, NamesAreTheTypesOwnWithoutNamespacesOrEnclosingClasses) {
    EXPECT_EQ(SimpleTypeName<LTime>(), "LTime");
    EXPECT_EQ(SimpleTypeName<ModuleA>(), "ModuleA");
    EXPECT_EQ(SimpleTypeName<inner::Nested>(), "Nested");
    EXPECT_EQ(SimpleTypeName<inner::Nested::Deeper>(), "Deeper");
    // Tests the prefix alone, since the spelling of the template argument differs between
    // compilers. A rfind limited to position 0 returns 0 only when the text starts with "Box<".
    EXPECT_EQ(SimpleTypeName<inner::Box<inner::Nested>>().rfind("Box<", 0), 0u);
    EXPECT_EQ(SimpleTypeName(typeid(int)), "int");
}

}  // namespace
}  // namespace lframe::test
