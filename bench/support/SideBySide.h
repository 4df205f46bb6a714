// What the side-by-side benchmarks share: running a reference tool, waiting for a frame task, and
// printing how our time compares with the tool's.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/frame/FrameTask.h"

extern char** environ;

namespace bench {

/// Runs a program with arguments (no shell) and waits for it; throws when it fails.
inline void runTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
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

}  // namespace bench
