// A list download of 500 files of 64 KiB from a loopback HTTP/1.1 server that keeps connections
// alive: LDownload (frames run back to back, and paced at 60 frames a second as in the app) side
// by side with a loop running `curl` once per file, and with one curl process fetching every URL
// over one connection. Prints the ratios, and the peak memory of a process that downloads one
// file of 512 MiB (measured in a child process of its own, against its memory before).
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "tests/support/HttpTestServer.h"
#include "update/LDownload.h"

extern char** environ;

namespace {

using bench::awaitToEnd;
using bench::printRatio;
using bench::RatioReporter;
using bench::runTool;
namespace fs = std::filesystem;

// One pass over the list moves 500 × 64 KiB = 31.25 MiB.
constexpr int kFiles = 500;
constexpr std::size_t kFileSize = 64 * 1024;
// 512 shifted by 20 bits is 536,870,912 bytes. The server announces this length, and the child
// compares its finished file with it.
constexpr std::size_t kLargeSize = std::size_t{512} << 20;

// Adds nothing to Behaviour: it is a component on which the benchmark can start its waiting task.
class TaskHost : public engine::Behaviour {};

// The server, the file list and the engine that all the benchmarks share. One set serves the whole
// run, so neither server nor engine start-up is timed.
struct Data {
    fs::path root;
    lframe::test::HttpTestServer server;
    std::vector<std::string> names;
    std::unique_ptr<engine::Engine> engine;
    // These two pointers own nothing. They refer to components of the object made in the
    // constructor and must not be used once the engine is gone.
    lframe::LDownload* download = nullptr;
    TaskHost* host = nullptr;

    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        char pattern[] = "/tmp/lframe-bench-download-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        for (int i = 0; i < kFiles; ++i) {
            std::string name = "Bundle/b" + std::to_string(i) + ".b";
            // Each file is filled with one letter, so neighbours differ; files 0 and 26 are both
            // all 'a'.
            server.serve("/root/" + name, std::string(kFileSize, static_cast<char>('a' + i % 26)));
            names.push_back(std::move(name));
        }
        server.route("/large.bin", [](lframe::test::HttpTestServer::Response& r) {
            r.length = kLargeSize;
            // The body goes out as 512 writes of the same 1 MiB piece, so it is never held whole
            // in memory. A write that returns false ends the stream early.
            r.stream = [](const auto& write) {
                const std::string piece(std::size_t{1} << 20, 'L');
                for (std::size_t sent = 0; sent < kLargeSize; sent += piece.size())
                    if (!write(piece)) return;
            };
        });
        server.setKeepAlive(true);
        server.start();
        engine::EngineConfig config;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        auto object = engine::SceneObject::create("LDownload");
        download = object->addComponent<lframe::LDownload>().get();
        host = object->addComponent<TaskHost>().get();
    }
    ~Data() {
        // The engine, and the downloader with it, goes while the server is still running; the
        // files are removed last.
        engine.reset();
        server.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A file that is absent makes file_size throw, and one of the wrong length throws here, so an
    // incomplete download cannot pass as a fast one.
    void checkAllArrived(const fs::path& dir) const {
        for (const auto& name : names)
            if (fs::file_size(dir / name) != kFileSize) throw std::runtime_error("missing " + name);
    }
};

// A pointer rather than a static object, so that main decides when the server and engine exist;
// the child process that measures memory never makes them.
std::unique_ptr<Data> g_data;  // made and removed by main

// A framePeriod of 0 runs frames without a pause; a positive one is the time in seconds between
// frame starts. Each mode writes to its own directory.
void listDownload(benchmark::State& state, double framePeriod) {
    auto& d = *g_data;
    const fs::path dest = d.root / (framePeriod > 0 ? "ldownload-paced" : "ldownload");
    for (auto _ : state) {
        bool ended = false;
        // The task advances only while frames run, and it reports its end through the flag, which
        // must stay alive until then. Nothing else ends the loop below.
        d.host->startTask(awaitToEnd(
            d.download->LoadFileByPath(d.server.url("/root"), d.names, dest.generic_string()),
            &ended));
        auto next = std::chrono::steady_clock::now();
        while (!ended) {
            d.engine->runFrame();
            if (framePeriod > 0) {
                // The deadline moves on from the previous deadline, not from the current time, so
                // a late frame is made up for. With 16.7 ms periods, a first frame of 20 ms leaves
                // 13.3 ms until the second deadline. The cast is needed because the clock counts
                // in whole ticks.
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(framePeriod));
                std::this_thread::sleep_until(next);
            }
        }
    }
    d.checkAllArrived(dest);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_LDownload_List(benchmark::State& state) {
    listDownload(state, 0.0);
}
void BM_LDownload_List_60fps(benchmark::State& state) {
    listDownload(state, 1.0 / 60.0);
}

// Every file pays for a new process and a new connection. With -f, curl fails on an HTTP error
// instead of saving the error page.
void BM_curl_loop(benchmark::State& state) {
    auto& d = *g_data;
    const fs::path dest = d.root / "curl-loop";
    for (auto _ : state) {
        for (const auto& name : d.names)
            runTool({"curl", "-s", "-f", "--create-dirs", "-o", (dest / name).string(),
                     d.server.url("/root/" + name)});
    }
    d.checkAllArrived(dest);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_curl_one_process(benchmark::State& state) {
    auto& d = *g_data;
    const fs::path dest = d.root / "curl-one";
    // The arguments are built once, outside the timing. Each -o applies to the URL that follows
    // it, so the pairs must stay in order.
    std::vector<std::string> argv = {"curl", "-s", "-f", "--create-dirs"};
    for (const auto& name : d.names) {
        argv.push_back("-o");
        argv.push_back((dest / name).string());
        argv.push_back(d.server.url("/root/" + name));
    }
    for (auto _ : state) runTool(argv);
    d.checkAllArrived(dest);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Real time is needed because much of the work happens in child processes or in waiting, which
// this thread's CPU time leaves out. The iteration count and "real_time" both enter the names that
// main looks up.
BENCHMARK(BM_LDownload_List)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LDownload_List_60fps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_curl_loop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_curl_one_process)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

// The peak resident memory of this process so far, in KiB.
long peakResidentKiB() {
    // VmHWM is the high-water mark of resident memory: it does not drop when memory is freed. The
    // result is 0 if the file cannot be opened or has no such line.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// In the child: downloads `url` into `dest` through LDownload and prints how far the peak memory
// rose over what the process held before.
int downloadLargeFile(const std::string& url, const std::string& dest) {
    engine::Log::setConsoleMinimum(engine::LogType::Warning);
    engine::EngineConfig config;
    config.app.launchBrowser = false;
    engine::Engine engine(config);
    auto object = engine::SceneObject::create("LDownload");
    auto download = object->addComponent<lframe::LDownload>();
    auto host = object->addComponent<TaskHost>();
    // One frame runs before the first reading, so that memory the engine takes to get going counts
    // as held before, not as the download's.
    engine.runFrame();
    const long before = peakResidentKiB();
    bool ended = false;
    host->startTask(awaitToEnd(download->LoadFileByPath(url, dest), &ended));
    while (!ended) {
        engine.runFrame();
        // The short sleep keeps the loop from spinning while it waits for data.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::error_code ec;
    // With an error code, a missing file gives the largest possible value instead of an exception.
    // That never equals kLargeSize, so it is reported as MISSING and the exit status is 1.
    const auto size = fs::file_size(dest, ec);
    std::printf("peak memory of a %zu MiB download: %.1f MiB over the %.1f MiB before (file %s)\n",
                kLargeSize >> 20, static_cast<double>(peakResidentKiB() - before) / 1024.0,
                static_cast<double>(before) / 1024.0, size == kLargeSize ? "complete" : "MISSING");
    std::fflush(stdout);
    fs::remove(dest, ec);
    return size == kLargeSize ? 0 : 1;
}

// A separate process is needed because a peak never goes down: whatever the benchmarks reached
// here would hide the download's own rise. A failure is printed and the program goes on to its
// clean-up.
void measureLargeDownload(const char* self) {
    auto& d = *g_data;
    try {
        runTool({self, "--large-download", d.server.url("/large.bin"),
                 (d.root / "large.bin").string()});
    } catch (const std::exception& e) {
        std::printf("the 512 MiB download failed: %s\n", e.what());
    }
}

int main(int argc, char** argv) {
    // Comes before everything else: the child's arguments are not for the benchmark library, and
    // it must not start a server or engine of its own from Data. The four arguments are the
    // program, the flag, the URL and the destination.
    if (argc == 4 && std::string(argv[1]) == "--large-download")
        return downloadLargeFile(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_data = std::make_unique<Data>();
    bench::printLoadAverage("start");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printLoadAverage("end");
    // These must match the reported names exactly, including the iteration counts set at
    // registration.
    const std::string list = "BM_LDownload_List/iterations:3/real_time";
    const std::string paced = "BM_LDownload_List_60fps/iterations:1/real_time";
    const std::string loop = "BM_curl_loop/iterations:3/real_time";
    const std::string one = "BM_curl_one_process/iterations:3/real_time";
    printRatio(reporter, list, loop, "LDownload (frames back to back) vs a curl loop");
    printRatio(reporter, paced, loop, "LDownload (60 frames a second) vs a curl loop");
    printRatio(reporter, list, one, "LDownload (frames back to back) vs one curl process");
    printRatio(reporter, paced, one, "LDownload (60 frames a second) vs one curl process");
    // Read before the large download, so the count covers the benchmarks' connections alone.
    std::printf("connections opened by the server's clients: %d\n", g_data->server.connections());
    // The child downloads from this process's server, so g_data must stay alive until it has
    // finished.
    measureLargeDownload("/proc/self/exe");
    g_data.reset();
    benchmark::Shutdown();
    return 0;
}
