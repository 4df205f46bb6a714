// LTool_Zip side by side with its peers: unpacking a ~100 MiB archive of 2,000 files against
// Info-ZIP's `unzip -o -q`, `bsdtar -xf` and `7zz x`, and packing the same tree against
// `zip -r -q -6` and `7zz a -tzip -mx=5`. Prints the ratios, the archive sizes and the longest
// frame of an unpack at the end.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "update/LTool_Zip.h"

extern char** environ;

namespace {

using bench::awaitToEnd;
using bench::printRatio;
using bench::RatioReporter;
using bench::runTool;
namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 56 * 1024;  // 91 % noise: the archive comes out near 100 MiB

class TaskHost : public engine::Behaviour {};

/// The data set, made once: a tree of 2,000 files in 20 folders and its archive.
struct Data {
    fs::path root;
    fs::path tree;
    fs::path archive;
    std::unique_ptr<engine::Engine> engine;
    TaskHost* host = nullptr;

    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        char pattern[] = "/tmp/lframe-bench-zip-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        tree = root / "tree";
        archive = root / "tree.zip";
        std::mt19937_64 random(42);
        std::string content(kFileSize, '\0');
        const std::string words = "bundle asset scene form sprite audio clip ";
        for (int i = 0; i < kFiles; ++i) {
            const std::size_t noise = kFileSize * 91 / 100;
            for (std::size_t b = 0; b < noise; b += 8) {
                auto r = random();
                std::memcpy(content.data() + b, &r, std::min<std::size_t>(8, noise - b));
            }
            for (std::size_t b = noise; b < kFileSize; ++b) content[b] = words[b % words.size()];
            fs::path file =
                tree / ("dir" + std::to_string(i % 20)) / ("file" + std::to_string(i) + ".b");
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(content.data(), static_cast<std::streamsize>(content.size()));
        }
        lframe::LTool_Zip::Compress(tree.generic_string(), archive.generic_string());
        std::printf("data: %d files, %.1f MiB in the tree, archive %.1f MiB\n", kFiles,
                    static_cast<double>(kFiles * kFileSize) / (1024.0 * 1024.0),
                    static_cast<double>(fs::file_size(archive)) / (1024.0 * 1024.0));
        engine::EngineConfig config;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        host = engine::SceneObject::create("bench")->addComponent<TaskHost>().get();
    }
    ~Data() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

std::unique_ptr<Data> g_data;  // made and removed by main

Data& data() {
    return *g_data;
}

// The longest frame seen while an unpack ran, in seconds.
double g_longestUnpackFrame = 0;

void BM_LTool_Zip_Decompress(benchmark::State& state) {
    auto& d = data();
    const std::string target = (d.root / "out-ltool").generic_string();
    for (auto _ : state) {
        bool ended = false;
        // The task's first step runs inside startTask, before any frame: it counts as a frame.
        auto frameStart = std::chrono::steady_clock::now();
        d.host->startTask(
            awaitToEnd(lframe::LTool_Zip::Decompress(d.archive.generic_string(), target), &ended));
        auto endFrame = [&] {
            const auto now = std::chrono::steady_clock::now();
            g_longestUnpackFrame = std::max(
                g_longestUnpackFrame, std::chrono::duration<double>(now - frameStart).count());
            frameStart = now;
        };
        endFrame();
        while (!ended) {
            d.engine->runFrame();
            endFrame();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

void BM_bsdtar_xf(benchmark::State& state) {
    auto& d = data();
    const fs::path target = d.root / "out-bsdtar";
    fs::create_directories(target);
    for (auto _ : state) runTool({"bsdtar", "-xf", d.archive.string(), "-C", target.string()});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

void BM_7zz_x(benchmark::State& state) {
    auto& d = data();
    const std::string target = (d.root / "out-7zz").string();
    for (auto _ : state)
        runTool({"7zz", "x", "-y", "-bso0", "-bsp0", d.archive.string(), "-o" + target});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

void BM_7zz_a_tzip_mx5(benchmark::State& state) {
    auto& d = data();
    const fs::path out = d.root / "packed-7zz.zip";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
        runTool({"7zz", "a", "-tzip", "-mx=5", "-bso0", "-bsp0", out.string(), d.tree.string()});
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

void BM_unzip_o_q(benchmark::State& state) {
    auto& d = data();
    const std::string target = (d.root / "out-unzip").generic_string();
    for (auto _ : state) runTool({"unzip", "-o", "-q", d.archive.string(), "-d", target});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

void BM_LTool_Zip_Compress(benchmark::State& state) {
    auto& d = data();
    const fs::path out = d.root / "packed-ltool.zip";
    for (auto _ : state) lframe::LTool_Zip::Compress(d.tree.generic_string(), out.generic_string());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

void BM_zip_r_q_6(benchmark::State& state) {
    auto& d = data();
    const fs::path out = d.root / "packed-zip.zip";
    for (auto _ : state) {
        // zip would update an existing archive instead of writing a new one.
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
        runTool({"zip", "-r", "-q", "-6", out.string(), d.tree.string()});
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFiles * kFileSize));
}

BENCHMARK(BM_LTool_Zip_Decompress)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_unzip_o_q)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_bsdtar_xf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_7zz_x)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LTool_Zip_Compress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_zip_r_q_6)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_7zz_a_tzip_mx5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double mebibytes(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0.0 : static_cast<double>(size) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_data = std::make_unique<Data>();
    bench::printLoadAverage("start");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printLoadAverage("end");
    const std::string unpack = "BM_LTool_Zip_Decompress/iterations:5/real_time";
    printRatio(reporter, unpack, "BM_unzip_o_q/iterations:5/real_time",
               "Decompress vs unzip -o -q");
    printRatio(reporter, unpack, "BM_bsdtar_xf/iterations:5/real_time", "Decompress vs bsdtar -xf");
    printRatio(reporter, unpack, "BM_7zz_x/iterations:5/real_time", "Decompress vs 7zz x");
    const std::string pack = "BM_LTool_Zip_Compress/iterations:3/real_time";
    printRatio(reporter, pack, "BM_zip_r_q_6/iterations:3/real_time", "Compress vs zip -r -q -6");
    printRatio(reporter, pack, "BM_7zz_a_tzip_mx5/iterations:3/real_time",
               "Compress vs 7zz a -tzip -mx=5");
    auto& d = data();
    std::printf("archive sizes: Compress %.2f MiB, zip -6 %.2f MiB, 7zz -mx=5 %.2f MiB\n",
                mebibytes(d.root / "packed-ltool.zip"), mebibytes(d.root / "packed-zip.zip"),
                mebibytes(d.root / "packed-7zz.zip"));
    if (g_longestUnpackFrame > 0)
        std::printf("longest frame while Decompress ran: %.1f ms\n", g_longestUnpackFrame * 1000.0);
    g_data.reset();
    benchmark::Shutdown();
    return 0;
}
