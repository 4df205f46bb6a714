// Costs of the object model that should not grow with what they do not touch: detaching 2,000
// and 20,000 children of one parent one by one (first to last and last to first: each detach
// should cost the same whatever the number of siblings), getComponent on an object of eight
// components (the exact type, a base type, a type it lacks) beside a plain loop over the same
// components comparing type identities, and components() per call. Beside each, the former
// way, on the same machine in the same run: detaching from a plain vector of children, lookups
// through dynamic_cast component by component, and components() copying its list.
#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"

// Outside the anonymous namespace, as components of a game are.
class PartBase : public engine::Component {};
template <int N>
class Part : public PartBase {};
class Absent : public engine::Component {};

namespace {

struct World {
    std::unique_ptr<engine::Engine> engine;
    World() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = std::make_shared<engine::ManualClock>();
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
    }
};

enum Order : int { FirstToLast = 0, LastToFirst = 1 };

void BM_DetachChildrenOneByOne(benchmark::State& state) {
    World world;
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto order = static_cast<Order>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto parent = engine::SceneObject::create("Parent");
        std::vector<engine::Transform*> children;
        children.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            children.push_back(&engine::SceneObject::create("Child", parent.get())->transform());
        state.ResumeTiming();
        if (order == FirstToLast) {
            for (engine::Transform* child : children) child->setParent(nullptr, false);
        } else {
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                (*it)->setParent(nullptr, false);
        }
        state.PauseTiming();
        for (engine::Transform* child : children) engine::destroyImmediate(child->sceneObject());
        engine::destroyImmediate(*parent);
        world.engine->step(1.0 / 60);  // the memory goes at the end of the frame
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DetachChildrenOneByOne)
    ->ArgsProduct({{2000, 20000}, {FirstToLast, LastToFirst}})
    ->ArgNames({"children", "lastFirst"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same detaches as a plain vector of children does them (what a transform did before its
// children kept their places): a search and an erase that moves every later sibling.
void BM_DetachFromAPlainVector(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto order = static_cast<Order>(state.range(1));
    std::vector<int> storage(count);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int*> siblings;
        for (int& child : storage) siblings.push_back(&child);
        const std::vector<int*> children = siblings;
        state.ResumeTiming();
        const auto detach = [&](int* child) {
            siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
        };
        if (order == FirstToLast) {
            for (int* child : children) detach(child);
        } else {
            for (auto it = children.rbegin(); it != children.rend(); ++it) detach(*it);
        }
        benchmark::DoNotOptimize(siblings.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DetachFromAPlainVector)
    ->ArgsProduct({{2000, 20000}, {FirstToLast, LastToFirst}})
    ->ArgNames({"children", "lastFirst"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// An object with eight components, Part<0> to Part<7>, all derived from PartBase.
struct Crowded {
    World world;
    engine::Ref<engine::SceneObject> object = engine::SceneObject::create("Crowded");
    Crowded() {
        object->addComponent<Part<0>>();
        object->addComponent<Part<1>>();
        object->addComponent<Part<2>>();
        object->addComponent<Part<3>>();
        object->addComponent<Part<4>>();
        object->addComponent<Part<5>>();
        object->addComponent<Part<6>>();
        object->addComponent<Part<7>>();
    }
};

void BM_GetComponentExactType(benchmark::State& state) {
    Crowded c;
    for (auto _ : state) benchmark::DoNotOptimize(c.object->getComponent<Part<7>>());
}
BENCHMARK(BM_GetComponentExactType);

void BM_GetComponentBaseType(benchmark::State& state) {
    Crowded c;
    for (auto _ : state) benchmark::DoNotOptimize(c.object->getComponent<PartBase>());
}
BENCHMARK(BM_GetComponentBaseType);

void BM_GetComponentMissingType(benchmark::State& state) {
    Crowded c;
    for (auto _ : state) benchmark::DoNotOptimize(c.object->getComponent<Absent>());
}
BENCHMARK(BM_GetComponentMissingType);

// The floor of a lookup by type: the same eight components, compared by type identity.
void BM_PlainTypeIdentityLoop(benchmark::State& state) {
    Crowded c;
    std::vector<engine::Component*> parts;
    for (engine::Component* component : c.object->components()) parts.push_back(component);
    const std::type_info* wanted = &typeid(Part<7>);
    for (auto _ : state) {
        engine::Component* found = nullptr;
        for (engine::Component* component : parts) {
            benchmark::DoNotOptimize(component);
            if (&typeid(*component) == wanted) {
                found = component;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainTypeIdentityLoop);

// A lookup as dynamic_cast answers it, component by component (what getComponent did before it
// kept the answers per type): a base type, found on the first component, and one the object
// lacks, which walks every component's class hierarchy.
template <class T>
void dynamicCastLoop(benchmark::State& state) {
    Crowded c;
    std::vector<engine::Component*> parts(c.object->components().begin(),
                                          c.object->components().end());
    for (auto _ : state) {
        T* found = nullptr;
        for (engine::Component* component : parts) {
            benchmark::DoNotOptimize(component);
            if ((found = dynamic_cast<T*>(component)) != nullptr) break;
        }
        benchmark::DoNotOptimize(found);
    }
}
void BM_DynamicCastLoopBaseType(benchmark::State& state) {
    dynamicCastLoop<PartBase>(state);
}
BENCHMARK(BM_DynamicCastLoopBaseType);
void BM_DynamicCastLoopMissingType(benchmark::State& state) {
    dynamicCastLoop<Absent>(state);
}
BENCHMARK(BM_DynamicCastLoopMissingType);

// components() as it was: a copy of the live ones on every call.
void BM_ComponentsCopied(benchmark::State& state) {
    Crowded c;
    for (auto _ : state) {
        std::vector<engine::Component*> copy;
        for (engine::Component* component : c.object->components())
            if (component->isAlive()) copy.push_back(component);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ComponentsCopied);

void BM_Components(benchmark::State& state) {
    Crowded c;
    for (auto _ : state) {
        const auto& list = c.object->components();
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_Components);

}  // namespace

BENCHMARK_MAIN();
