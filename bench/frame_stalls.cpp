// Frame stalls of the app as it runs: the host `thistle` in real time at 60 frames per second,
// headless (drawn off-screen, through whatever renderer the host draws with), through a tour of
// the front (data/Sessions/FrontTour.txt: the intro, the skip, the loading screen, the sign-up
// form, the mail and the fan page) and through a `--next-scene Lobby` run of ten seconds. The
// host writes its frame stamps (--frame-times): each frame's main-thread time on the steady
// clock and on the thread's CPU clock. Prints, per run kind, min / median / max over the runs of
// the longest frame, of the 99th percentile and of the time before the first frame.
//
// Every run restarts a development build over a previous one: before it, the persistent asset
// root gets 2,000 files, as a previous unpack with downloaded bundles leaves it, which the start
// deletes. Set LFRAME_PEER_THISTLE to another build's host (one with --frame-times) to run it in
// turns with this one.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;
constexpr int kLeftoverFiles = 2000;

struct Stamps {
    double beforeFirstMs = 0;
    std::vector<double> workMs;
    std::vector<double> cpuMs;
};

Stamps readStamps(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no frame stamps in " + file.string());
    Stamps stamps;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# before the first frame:", 0) == 0) {
            stamps.beforeFirstMs = std::strtod(line.c_str() + 25, nullptr);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        long frame = 0;
        double start = 0, work = 0, cpu = 0;
        if (fields >> frame >> start >> work >> cpu) {
            stamps.workMs.push_back(work);
            stamps.cpuMs.push_back(cpu);
        }
    }
    if (stamps.workMs.empty()) throw std::runtime_error(file.string() + " holds no frame");
    return stamps;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

/// One run's figures.
struct RunFigures {
    double longestMs = 0;
    std::size_t longestFrame = 0;
    double p99Ms = 0;
    double longestCpuMs = 0;
    double beforeFirstMs = 0;
    std::size_t frames = 0;
};

RunFigures figuresOf(const Stamps& s) {
    RunFigures f;
    const auto longest = std::max_element(s.workMs.begin(), s.workMs.end());
    f.longestMs = *longest;
    f.longestFrame = static_cast<std::size_t>(longest - s.workMs.begin()) + 1;
    f.p99Ms = percentile(s.workMs, 0.99);
    f.longestCpuMs = *std::max_element(s.cpuMs.begin(), s.cpuMs.end());
    f.beforeFirstMs = s.beforeFirstMs;
    f.frames = s.workMs.size();
    return f;
}

/// Leaves the persistent asset root as a previous run with downloaded bundles would.
void leaveAPreviousUnpack(const fs::path& persistent) {
    const fs::path bundles = persistent / "AssetData" / "Bundle";
    fs::create_directories(bundles);
    const std::string content(4096, 'b');
    for (int i = 0; i < kLeftoverFiles; ++i)
        std::ofstream(bundles / ("left" + std::to_string(i) + ".b"), std::ios::binary) << content;
}

struct Host {
    std::string name;
    std::string program;
    fs::path dir;
};

struct Scenario {
    std::string name;
    std::vector<std::string> arguments;
};

RunFigures runOnce(const Host& host, const Scenario& scenario) {
    const fs::path persistent = host.dir / "persistent";
    leaveAPreviousUnpack(persistent);
    const fs::path stamps = host.dir / (scenario.name + ".frames");
    std::vector<std::string> command{host.program,
                                     "--headless",
                                     "--quiet",
                                     "--persistent-dir",
                                     persistent.string(),
                                     "--cache-dir",
                                     (host.dir / "cache").string(),
                                     "--packaged-dir",
                                     LFRAME_DATA_DIR,
                                     "--frame-times",
                                     stamps.string()};
    command.insert(command.end(), scenario.arguments.begin(), scenario.arguments.end());
    bench::runTool(command, true);
    return figuresOf(readStamps(stamps));
}

std::map<std::string, std::vector<RunFigures>> g_runs;  // by "host / scenario"

void printFigures() {
    for (const auto& [key, runs] : g_runs) {
        const auto spread = [&](auto field) {
            std::vector<double> values;
            for (const RunFigures& r : runs) values.push_back(field(r));
            return bench::spreadOf(values);
        };
        const auto longest = spread([](const RunFigures& r) { return r.longestMs; });
        const auto p99 = spread([](const RunFigures& r) { return r.p99Ms; });
        const auto cpu = spread([](const RunFigures& r) { return r.longestCpuMs; });
        const auto before = spread([](const RunFigures& r) { return r.beforeFirstMs; });
        std::printf(
            "%s: longest frame %.1f / %.1f / %.1f ms (CPU %.1f / %.1f / %.1f), 99th percentile "
            "%.2f / %.2f / %.2f ms, before the first frame %.1f / %.1f / %.1f ms "
            "(min / median / max of %zu runs; longest frames:",
            key.c_str(), longest.min, longest.median, longest.max, cpu.min, cpu.median, cpu.max,
            p99.min, p99.median, p99.max, before.min, before.median, before.max, runs.size());
        for (const RunFigures& r : runs) std::printf(" #%zu of %zu", r.longestFrame, r.frames);
        std::printf(")\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    char pattern[] = "/tmp/lframe-bench-stalls-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path root = pattern;
    std::vector<Host> hosts{{"thistle", LFRAME_THISTLE, root / "ours"}};
    if (const char* peer = std::getenv("LFRAME_PEER_THISTLE"); peer != nullptr && *peer != '\0')
        hosts.push_back({"peer thistle", peer, root / "peer"});
    const fs::path quit = root / "quit-after-600.txt";
    std::ofstream(quit) << "frame 600 quit\n";
    const std::vector<Scenario> scenarios{
        {"front tour",
         {"--input-script", std::string(LFRAME_DATA_DIR) + "/Sessions/FrontTour.txt"}},
        {"--next-scene Lobby", {"--next-scene", "Lobby", "--input-script", quit.string()}},
    };
    bench::printLoadAverage("start");
    int status = 0;
    try {
        // In turns: each run of a kind, for each host, before the next round.
        for (int run = 0; run < kRuns; ++run)
            for (const Scenario& scenario : scenarios)
                for (const Host& host : hosts)
                    g_runs[host.name + " / " + scenario.name].push_back(runOnce(host, scenario));
    } catch (const std::exception& e) {
        std::printf("stopped: %s\n", e.what());
        status = 1;
    }
    bench::printLoadAverage("end");
    printFigures();
    std::error_code ec;
    fs::remove_all(root, ec);
    benchmark::Shutdown();
    return status;
}
