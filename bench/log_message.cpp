// What one log message costs: with a listener that reads only the text (the common case), and
// with one that reads the stack trace too (what an error pays).
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"

namespace {

void BM_LogInfoTextOnly(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    std::size_t bytes = 0;
    auto id = engine::Log::addMessageReceived(
        [&bytes](const engine::LogMessage& m) { bytes += m.text.size(); });
    int i = 0;
    for (auto _ : state) engine::Log::info("frame {0} loaded", ++i);
    engine::Log::removeMessageReceived(id);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_LogInfoTextOnly);

void BM_LogErrorWithStackText(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    std::size_t bytes = 0;
    auto id = engine::Log::addMessageReceived(
        [&bytes](const engine::LogMessage& m) { bytes += m.text.size() + m.stackTrace().size(); });
    engine::Log::error("warm-up");  // the debug information loads once
    int i = 0;
    for (auto _ : state) engine::Log::error("bundle {0} failed", ++i);
    engine::Log::removeMessageReceived(id);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_LogErrorWithStackText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
