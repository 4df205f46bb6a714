// Per-frame cost of 10,000 and 100,000 enabled behaviours with an empty per-frame callback, side
// by side with the floor: a plain loop of as many virtual calls on the same objects.
//
// Both sides run on one world, so the figure compares loops, not memory layouts: an engine frame
// and a plain loop over the same behaviours alternate (which one goes first alternates too), and
// each block of such pairs gives one ratio. The world is built in three allocation orders (objects
// back to back, objects among kept allocations of other sizes, objects on a heap whose free blocks
// were shuffled), since the layout moves both sides together; the spread of the ratios is printed
// per order and over all of them.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"

// Outside the anonymous namespace: with internal linkage the compiler would know every override
// and turn the plain loop's virtual calls into nothing.
class EmptyBehaviour : public engine::Behaviour {
public:
    // Public here so the plain loop can make the same virtual call the engine makes.
    void onUpdate() override {}
};

namespace {

using Empty = EmptyBehaviour;

enum class Order { Packed, Interleaved, Shuffled };
constexpr Order kOrders[] = {Order::Packed, Order::Interleaved, Order::Shuffled};
constexpr int kBlocks = 25;

const char* orderName(Order order) {
    switch (order) {
        case Order::Packed: return "packed";
        case Order::Interleaved: return "interleaved";
        case Order::Shuffled: return "shuffled";
    }
    return "?";
}

// Blocks the world's allocations land among (interleaved) or that pin freed blocks apart, so the
// allocator cannot merge them back into one run (shuffled).
class Filler {
public:
    void keep(std::size_t size) { blocks_.emplace_back(std::make_unique<char[]>(size)); }
    std::vector<std::unique_ptr<char[]>>& blocks() { return blocks_; }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
};

// Leaves free blocks of the world's own sizes scattered over the heap, in random order, so that
// the objects made next take them in that order rather than back to back.
void shuffleFreeBlocks(Filler& pins, int count, std::mt19937& random) {
    const std::size_t sizes[] = {sizeof(engine::SceneObject), sizeof(Empty), 8};
    std::vector<std::unique_ptr<char[]>> holes;
    for (int i = 0; i < count; ++i) {
        for (std::size_t size : sizes) {
            holes.emplace_back(std::make_unique<char[]>(size));
            pins.keep(16);
        }
    }
    std::shuffle(holes.begin(), holes.end(), random);
    holes.clear();  // freed in the shuffled order
}

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::vector<Empty*> behaviours;
    Filler filler;
    int count;
    Order order;

    World(int count_, Order order_) : count(count_), order(order_) {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        std::mt19937 random(7);
        if (order == Order::Shuffled) shuffleFreeBlocks(filler, count, random);
        std::uniform_int_distribution<std::size_t> fillerSize(64, 2048);
        behaviours.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto object = engine::SceneObject::create("B");
            behaviours.push_back(object->addComponent<Empty>().get());
            if (order == Order::Interleaved) filler.keep(fillerSize(random));
        }
        engine->step(1.0 / 60);  // start them all
    }

    // The median distance in bytes from each behaviour to the one made before it: small for a
    // packed world, far beyond a page for a scattered one.
    [[nodiscard]] double medianStride() const {
        std::vector<double> strides;
        for (std::size_t i = 1; i < behaviours.size(); ++i) {
            const auto a = reinterpret_cast<std::intptr_t>(behaviours[i - 1]);
            const auto b = reinterpret_cast<std::intptr_t>(behaviours[i]);
            strides.push_back(static_cast<double>(b > a ? b - a : a - b));
        }
        if (strides.empty()) return 0;
        std::nth_element(strides.begin(), strides.begin() + strides.size() / 2, strides.end());
        return strides[strides.size() / 2];
    }
};

// One engine at a time: the world of the group being measured.
std::unique_ptr<World> g_world;
std::map<std::pair<int, Order>, double> g_strides;

World& worldFor(int count, Order order) {
    if (!g_world || g_world->count != count || g_world->order != order) {
        g_world.reset();
        g_world = std::make_unique<World>(count, order);
        g_strides[{count, order}] = g_world->medianStride();
    }
    return *g_world;
}

void plainLoop(const World& world) {
    for (Empty* b : world.behaviours) {
        benchmark::DoNotOptimize(b);
        b->onUpdate();
    }
    benchmark::ClobberMemory();
}

// The thread's CPU time: on a loaded machine, the time this program waits for a core counts on
// neither side.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double secondsOf(const auto& body) {
    const double start = threadSeconds();
    body();
    return threadSeconds() - start;
}

// Block ratios (engine over plain loop) of every measured group, for the summary.
std::map<std::pair<int, Order>, std::vector<double>> g_ratios;

// Each iteration is one pair: an engine frame and a plain loop over the same behaviours, the one
// going first alternating. A block of pairs gives one ratio, so a burst of load elsewhere on the
// machine falls on both sides of the blocks it touches.
void framePairs(benchmark::State& state, int count, Order order, int blockSize) {
    World& world = worldFor(count, order);
    std::vector<double>& ratios = g_ratios[{count, order}];
    double engineSeconds = 0, plainSeconds = 0, blockEngine = 0, blockPlain = 0;
    int pairs = 0;
    for (auto _ : state) {
        const auto frame = [&] { world.engine->step(1.0 / 60); };
        const auto loop = [&] { plainLoop(world); };
        double e = 0, p = 0;
        if (pairs % 2 == 0) {
            e = secondsOf(frame);
            p = secondsOf(loop);
        } else {
            p = secondsOf(loop);
            e = secondsOf(frame);
        }
        blockEngine += e;
        blockPlain += p;
        if (++pairs % blockSize == 0) {
            ratios.push_back(blockEngine / blockPlain);
            engineSeconds += blockEngine;
            plainSeconds += blockPlain;
            blockEngine = blockPlain = 0;
        }
    }
    engineSeconds += blockEngine;
    plainSeconds += blockPlain;
    state.counters["engine_us"] = 1e6 * engineSeconds / pairs;
    state.counters["plain_us"] = 1e6 * plainSeconds / pairs;
    state.counters["ratio"] = engineSeconds / plainSeconds;
}

void registerGroups() {
    for (int count : {10000, 100000}) {
        const int blockSize = count == 10000 ? 50 : 10;
        for (Order order : kOrders) {
            const std::string name = "FramePairs/" + std::to_string(count) + "/" + orderName(order);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [count, order, blockSize](benchmark::State& s) {
                                             framePairs(s, count, order, blockSize);
                                         })
                ->Iterations(static_cast<benchmark::IterationCount>(blockSize) * kBlocks)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

void printRatios() {
    for (int count : {10000, 100000}) {
        std::vector<double> all;
        for (Order order : kOrders) {
            const std::vector<double>& ratios = g_ratios[{count, order}];
            if (ratios.empty()) continue;
            all.insert(all.end(), ratios.begin(), ratios.end());
            const bench::Spread s = bench::spreadOf(ratios);
            std::printf(
                "frame of %d behaviours vs a plain loop, %s world (median stride %.0f bytes): "
                "%.2f / %.2f / %.2f x the time (min / median / max of %zu blocks)\n",
                count, orderName(order), g_strides[{count, order}], s.min, s.median, s.max,
                ratios.size());
        }
        if (all.empty()) continue;
        const bench::Spread s = bench::spreadOf(all);
        std::printf("frame of %d behaviours vs a plain loop, every order: %.2f / %.2f / %.2f x\n",
                    count, s.min, s.median, s.max);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerGroups();
    bench::printLoadAverage("start");
    benchmark::RunSpecifiedBenchmarks();
    bench::printLoadAverage("end");
    printRatios();
    g_world.reset();
    benchmark::Shutdown();
    return 0;
}
