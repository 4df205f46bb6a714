// Start-up of the authoring command line: `lframe md5` of a 6-byte file, from spawn to exit, side
// by side with `md5sum` of the same file. Prints the ratio and the time of one run.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

namespace {

namespace fs = std::filesystem;

const fs::path& tinyFile() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() /
                     ("lframe-bench-startup-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(p) << "thistl";
        return p;
    }();
    return path;
}

void BM_lframe_md5(benchmark::State& state) {
    for (auto _ : state) bench::runTool({LFRAME_CLI, "md5", tinyFile().string()}, true);
}
BENCHMARK(BM_lframe_md5)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void BM_md5sum(benchmark::State& state) {
    for (auto _ : state) bench::runTool({"md5sum", tinyFile().string()}, true);
}
BENCHMARK(BM_md5sum)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::runSideBySide(argc, argv, reporter)) return 1;
    const std::string ours = "BM_lframe_md5/iterations:50/real_time";
    bench::printRatio(reporter, ours, "BM_md5sum/iterations:50/real_time",
                      "lframe md5 (start-up) vs md5sum");
    if (auto it = reporter.times.find(ours); it != reporter.times.end())
        std::printf("lframe md5 of a 6-byte file: %.2f ms a run (goal: 5 ms)\n", it->second);
    std::error_code ec;
    fs::remove(tinyFile(), ec);
    benchmark::Shutdown();
    return 0;
}
