// LTool_Zip side by side with its peers: unpacking a ~100 MiB archive of 2,000 files against
// Info-ZIP's `unzip -o -q`, `bsdtar -xf` and `7zz x`, and packing the same tree against
// `zip -r -q -6` and `7zz a -tzip -mx=5`.
//
// The side-by-side runs are programs, ours being `lframe unzip` and `lframe zip`, in rounds where
// every tool runs once and the first tool changes from round to round; each run's time and
// memory are measured (anonymous memory apart from mapped file pages: an unpack maps its
// archive, whose pages the kernel can drop at will). Prints, per tool, min / median / max of
// the time and of the peaks, the ratios of our time to each peer's, the archive sizes, and the
// longest frame of an in-app unpack (the Google Benchmark part).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

namespace {

using bench::awaitToEnd;
namespace fs = std::filesystem;

// Together with kFileSize this makes 2,000 x 57,344 = 114,688,000 bytes, about 109.4 MiB of tree,
// the figure each benchmark reports as processed per iteration.
constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 56 * 1024;  // 91 % noise: the archive comes out near 100 MiB

// Adds nothing to Behaviour: it only gives the unpack task a component to be started on.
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
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array,
        // and root is taken from it only after the call.
        char pattern[] = "/tmp/lframe-bench-zip-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        tree = root / "tree";
        archive = root / "tree.zip";
        // The fixed seed gives the same bytes on each run, so archive sizes can be compared
        // between runs.
        std::mt19937_64 random(42);
        std::string content(kFileSize, '\0');
        const std::string words = "bundle asset scene form sprite audio clip ";
        for (int i = 0; i < kFiles; ++i) {
            // 57,344 * 91 / 100 rounds down to 52,183 bytes of noise, leaving 5,161 bytes of
            // repeated words that deflate can shrink.
            const std::size_t noise = kFileSize * 91 / 100;
            for (std::size_t b = 0; b < noise; b += 8) {
                auto r = random();
                // 52,183 is not a multiple of 8: the last step starts at 52,176 and copies only 7
                // bytes.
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
        // The engine goes before the files do, and the error_code overload below keeps a failed
        // removal from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

std::unique_ptr<Data> g_data;  // made and removed by main

// Valid only between main's make_unique and its reset; outside that span g_data is null.
Data& data() {
    return *g_data;
}

// The longest frame seen while an unpack ran, in seconds.
double g_longestUnpackFrame = 0;

// Starts the unpack as a task and runs frames by hand until it ends, so the measured time includes
// the engine's frame work. From the second iteration on it unpacks over the files the first one
// left, as the other unpackers here do.
void BM_LTool_Zip_Decompress(benchmark::State& state) {
    auto& d = data();
    const std::string target = (d.root / "out-ltool").generic_string();
    for (auto _ : state) {
        // awaitToEnd gets its address, and the loop below ends only once it is true, so the flag
        // stays in scope for as long as the task may still set it.
        bool ended = false;
        // The task's first step runs inside startTask, before any frame: it counts as a frame.
        auto frameStart = std::chrono::steady_clock::now();
        d.host->startTask(
            awaitToEnd(lframe::LTool_Zip::Decompress(d.archive.generic_string(), target), &ended));
        // Closes one frame and opens the next at the same instant, so no time falls between two
        // frames. The maximum spans all iterations.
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

BENCHMARK(BM_LTool_Zip_Decompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A missing file gives 0.0, as when a filter on the command line left out the benchmark that
// writes it.
double mebibytes(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0.0 : static_cast<double>(size) / (1024.0 * 1024.0);
}

constexpr int kRounds = 5;

/// One tool of a side-by-side: the command of a run, and what must happen before it.
struct Tool {
    std::string name;
    std::vector<std::string> command;
    // Removed before each run (and after the last): an unpack's target, so every unpack
    // starts from an empty directory and the disk holds one copy at a time; a packer's archive,
    // which it would update instead of replacing.
    fs::path removeFirst;
    std::vector<bench::MeasuredRun> runs;
};

// Every tool once per round; round r starts with tool r (mod the count), so no tool always runs
// right after the same one.
void runRounds(std::vector<Tool>& tools) {
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < tools.size(); ++k) {
            Tool& tool = tools[(k + static_cast<std::size_t>(round)) % tools.size()];
            std::error_code ec;
            if (!tool.removeFirst.empty()) fs::remove_all(tool.removeFirst, ec);
            tool.runs.push_back(bench::measureTool(tool.command));
        }
    }
    for (Tool& tool : tools) {
        std::error_code ec;
        if (!tool.removeFirst.empty() && fs::is_directory(tool.removeFirst, ec))
            fs::remove_all(tool.removeFirst, ec);
    }
}

void printTools(const char* what, const std::vector<Tool>& tools) {
    bench::printLoadAverage(what);
    const auto figure = [](const std::vector<bench::MeasuredRun>& runs, auto field) {
        std::vector<double> values;
        for (const auto& run : runs) values.push_back(field(run));
        return bench::spreadOf(values);
    };
    for (const Tool& tool : tools) {
        const auto time = figure(tool.runs, [](const auto& r) { return r.seconds * 1000.0; });
        const auto anon = figure(tool.runs, [](const auto& r) { return r.peakAnonMiB; });
        const auto file = figure(tool.runs, [](const auto& r) { return r.peakFileMiB; });
        const auto rss = figure(tool.runs, [](const auto& r) { return r.peakResidentMiB; });
        std::printf(
            "%-22s time %6.0f / %6.0f / %6.0f ms   anonymous %6.1f / %6.1f / %6.1f MiB   "
            "file pages %6.1f / %6.1f / %6.1f MiB   resident %6.1f / %6.1f / %6.1f MiB\n",
            tool.name.c_str(), time.min, time.median, time.max, anon.min, anon.median, anon.max,
            file.min, file.median, file.max, rss.min, rss.median, rss.max);
    }
    // Ratios by round: ours over the peer's run of the same round.
    const Tool& ours = tools.front();
    for (std::size_t k = 1; k < tools.size(); ++k) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < ours.runs.size() && r < tools[k].runs.size(); ++r)
            ratios.push_back(ours.runs[r].seconds / tools[k].runs[r].seconds);
        const auto s = bench::spreadOf(ratios);
        std::printf("%s vs %s: %.2f / %.2f / %.2f x the time (min / median / max of %zu rounds)\n",
                    ours.name.c_str(), tools[k].name.c_str(), s.min, s.median, s.max,
                    ratios.size());
    }
}

void sideBySide() {
    auto& d = data();
    const std::string archive = d.archive.string();
    const std::string tree = d.tree.string();
    std::vector<Tool> unpackers{
        {"lframe unzip", {LFRAME_CLI, "unzip", archive, (d.root / "out-lframe").string()}},
        {"unzip -o -q", {"unzip", "-o", "-q", archive, "-d", (d.root / "out-unzip").string()}},
        {"bsdtar -xf", {"bsdtar", "-xf", archive, "-C", (d.root / "out-bsdtar").string()}},
        {"7zz x",
         {"7zz", "x", "-y", "-bso0", "-bsp0", archive, "-o" + (d.root / "out-7zz").string()}},
    };
    fs::create_directories(d.root / "out-bsdtar");
    runRounds(unpackers);
    printTools("unpacking", unpackers);
    // One unpacked copy is enough for the disk; the packers read the original tree.
    for (const char* dir : {"out-lframe", "out-unzip", "out-bsdtar", "out-7zz"})
        fs::remove_all(d.root / dir);
    const fs::path packedOurs = d.root / "packed-lframe.zip";
    const fs::path packedZip = d.root / "packed-zip.zip";
    const fs::path packed7zz = d.root / "packed-7zz.zip";
    std::vector<Tool> packers{
        {"lframe zip", {LFRAME_CLI, "zip", tree, packedOurs.string()}},
        {"zip -r -q -6", {"zip", "-r", "-q", "-6", packedZip.string(), tree}, packedZip},
        {"7zz a -tzip -mx=5",
         {"7zz", "a", "-tzip", "-mx=5", "-bso0", "-bsp0", packed7zz.string(), tree},
         packed7zz},
    };
    runRounds(packers);
    printTools("packing", packers);
    std::printf("archive sizes: lframe zip %.2f MiB, zip -6 %.2f MiB, 7zz -mx=5 %.2f MiB\n",
                mebibytes(packedOurs), mebibytes(packedZip), mebibytes(packed7zz));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_data = std::make_unique<Data>();
    bench::printLoadAverage("start");
    benchmark::RunSpecifiedBenchmarks();
    if (g_longestUnpackFrame > 0)
        std::printf("longest frame while Decompress ran: %.1f ms\n", g_longestUnpackFrame * 1000.0);
    fs::remove_all(data().root / "out-ltool");
    try {
        sideBySide();
    } catch (const std::exception& e) {
        std::printf("side by side stopped: %s\n", e.what());  // the data set is still removed
    }
    bench::printLoadAverage("end");
    g_data.reset();
    benchmark::Shutdown();
    return 0;
}
