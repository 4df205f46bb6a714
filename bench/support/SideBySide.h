// What the side-by-side benchmarks share: running a reference tool, waiting for a frame task, and
// printing how our time compares with the tool's.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/FrameTask.h"

extern char** environ;

namespace bench {

/// Runs a program with arguments (no shell) and waits for it; throws when it fails. `quiet`
/// sends its standard output to /dev/null.
inline void runTool(const std::vector<std::string>& argv, bool quiet = false) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
}

/// What one run of a program took: its wall time and its memory. The peaks of anonymous memory
/// (heap, stacks: what the program allocated) and of mapped file pages (the program's own
/// code and libraries, and files it maps, which the kernel can drop and read again) are sampled
/// from /proc every millisecond, and so is the kernel's high-water mark of the two together
/// (the rusage of a child started by posix_spawn would report the parent's).
struct MeasuredRun {
    double seconds = 0;
    double peakAnonMiB = 0;
    double peakFileMiB = 0;
    double peakResidentMiB = 0;
};

namespace detail {

// RssAnon, RssFile and VmHWM of a running process, in KiB; false once it has gone.
inline bool sampleResident(pid_t pid, long& anonKiB, long& fileKiB, long& peakKiB) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return false;
    char line[256];
    bool seen = false;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        long value = 0;
        if (std::sscanf(line, "RssAnon: %ld", &value) == 1) {
            anonKiB = value;
            seen = true;
        } else if (std::sscanf(line, "RssFile: %ld", &value) == 1) {
            fileKiB = value;
        } else if (std::sscanf(line, "VmHWM: %ld", &value) == 1) {
            peakKiB = value;
        }
    }
    std::fclose(f);
    return seen;
}

}  // namespace detail

/// Runs a program as runTool does (its standard output to /dev/null) and measures it; throws when
/// it fails.
inline MeasuredRun measureTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start " + argv[0]);
    MeasuredRun run;
    long peakAnon = 0, peakFile = 0, peakTotal = 0;
    int status = 0;
    for (;;) {
        long anon = 0, file = 0, total = 0;
        if (detail::sampleResident(pid, anon, file, total)) {
            peakAnon = std::max(peakAnon, anon);
            peakFile = std::max(peakFile, file);
            peakTotal = std::max(peakTotal, total);
        }
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) throw std::runtime_error("lost " + argv[0]);
        ::usleep(1000);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
    run.peakAnonMiB = static_cast<double>(peakAnon) / 1024.0;
    run.peakFileMiB = static_cast<double>(peakFile) / 1024.0;
    run.peakResidentMiB = static_cast<double>(peakTotal) / 1024.0;
    return run;
}

/// Smallest, middle and largest of some values.
struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

/// Runs `task` nested and sets `*ended` once it has ended.
inline engine::FrameTask awaitToEnd(engine::FrameTask task, bool* ended) {
    co_await std::move(task);
    *ended = true;
}

/// Console output as usual, and the real time of every run kept by name for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const auto& run : reports) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(reports);
    }
    std::map<std::string, double> times;
};

/// "label: R x the time", R being ours over theirs; nothing when either did not run.
inline void printRatio(const RatioReporter& r, const std::string& ours, const std::string& theirs,
                       const char* label) {
    auto a = r.times.find(ours);
    auto b = r.times.find(theirs);
    if (a == r.times.end() || b == r.times.end() || b->second <= 0) return;
    std::printf("%s: %.2f x the time\n", label, a->second / b->second);
}

/// "load average (start): 1.20 0.95 0.80": figures taken on a busy machine are worth repeating.
inline void printLoadAverage(const char* when) {
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        double one = 0, five = 0, fifteen = 0;
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3)
            std::printf("load average (%s): %.2f %.2f %.2f\n", when, one, five, fifteen);
        std::fclose(f);
    }
}

/// The run of a side-by-side program: its arguments read (false on an unknown one, which Google
/// Benchmark has reported), every benchmark run into `reporter` between the two load averages.
inline bool runSideBySide(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    printLoadAverage("start");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printLoadAverage("end");
    return true;
}

}  // namespace bench
