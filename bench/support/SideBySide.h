// What the side-by-side benchmarks share: running a reference tool, waiting for a frame task, and
// printing how our time compares with the tool's.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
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

}  // namespace bench
