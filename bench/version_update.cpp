// A version update of 500 files of 64 KiB from Python's http.server on loopback (the asset
// server of the README): the whole flow of LVersionUpdate (version files, list, staged
// download, MD5 checks, moves, the record and the reload), its frames run back to back and paced
// at 60 frames a second, side by side with a loop running `curl` once per file over the same
// URLs, and with one `curl --parallel` process fetching them all.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "core/LFrame.h"
#include "core/StartupHooks.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "resources/LResource.h"
#include "tests/support/PyHttpServer.h"
#include "tools/LTool_File.h"
#include "update/LAssetBundleVersionInfo.h"
#include "update/LVersionUpdate.h"

namespace {

using bench::awaitToEnd;
using bench::printRatio;
using bench::RatioReporter;
using bench::runTool;
namespace fs = std::filesystem;

constexpr int kFiles = 500;
constexpr std::size_t kFileSize = 64 * 1024;
const std::string kVersion = "Android_1.0.0.1";

class TaskHost : public engine::Behaviour {};

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw std::runtime_error("cannot write " + path.string());
    std::fclose(f);
}

struct Data {
    fs::path root;
    fs::path server;
    std::unique_ptr<lframe::test::PyHttpServer> http;
    std::vector<std::string> names;
    std::unique_ptr<engine::Engine> engine;

    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        char pattern[] = "/tmp/lframe-bench-update-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        server = root / "server";
        publish();
        http = std::make_unique<lframe::test::PyHttpServer>(server);
        writeFile(root / "packaged/AssetData/FrameSetting.json",
                  R"({"mAssetSetting": {"IsDevelopVersion": false},)"
                  R"( "mVerSionSetting": {"HttpServerAssetRootUrl": ")" +
                      http->url() + "\"}}");
        startFramework();
    }
    ~Data() {
        engine.reset();
        http.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The server's tree as `lframe publish` lays it out: the files, their list, the version.
    void publish() {
        const fs::path folder = server / kVersion;
        lframe::LAssetBundleVersionInfo list;
        list.mVersion = {1, 0, 0, 1};
        std::mt19937 random(7);
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(kFileSize, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            const std::string name = "Bundle/b" + std::to_string(i) + ".b";
            writeFile(folder / name, bytes);
            names.push_back(name);
            list.mUpdateAssetInfoList.push_back(
                {name, lframe::LTool_File::GetFileMD5((folder / name).string())});
        }
        // The demo's manifest, so that the reload after the update finds one.
        fs::create_directories(root / "packaged/AssetData/Bundle");
        fs::copy_file(fs::path(LFRAME_DATA_DIR) / "AssetData/Bundle/Bundle.b",
                      root / "packaged/AssetData/Bundle/Bundle.b");
        lframe::LTool_File::WriteAllText((folder / "File/VersionResList.json").string(),
                                         list.ToJson(true));
        lframe::LTool_File::WriteAllText((server / "VersionCode.json").string(), kVersion);
    }

    void startFramework() {
        engine::EngineConfig config;
        config.app.launchBrowser = false;
        config.app.persistentDataPath = root / "persistent";
        config.app.packagedDataPath = root / "packaged";
        config.app.cachePath = root / "cache";
        config.app.workingDirectory = root / "working";
        config.app.appDataPath = root / "working/Assets";
        engine = std::make_unique<engine::Engine>(config);
        lframe::registerStartupHooks(*engine);
        engine->start();
        for (int i = 0; i < 100000 &&
                        !(lframe::LFrame::mInstance && lframe::LFrame::mInstance->isFrameInitDone);
             ++i)
            engine->runFrame();
        lframe::LFrame::Resource().OnVersionUpdate =
            lframe::FrameAction<lframe::FrameAction<>, lframe::FrameAction<>>(
                [](lframe::FrameAction<> confirm, lframe::FrameAction<>) { confirm.Invoke(); });
    }

    // A device that has never updated, started anew: the flow runs once per engine.
    void forgetUpdate() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(root / "persistent/AssetData", ec);
        fs::remove(root / "persistent/VersionCode.json", ec);
        startFramework();
    }

    void checkUpdated(const fs::path& dir) const {
        for (const auto& name : names)
            if (fs::file_size(dir / name) != kFileSize) throw std::runtime_error("missing " + name);
    }
};

std::unique_ptr<Data> g_data;  // made and removed by main

void versionUpdate(benchmark::State& state, double framePeriod) {
    auto& d = *g_data;
    for (auto _ : state) {
        state.PauseTiming();
        d.forgetUpdate();
        auto host = engine::SceneObject::create("UpdateHost")->addComponent<TaskHost>();
        state.ResumeTiming();
        bool ended = false;
        host->startTask(awaitToEnd(lframe::LVersionUpdate::WaitAssetsUpdate(), &ended));
        auto next = std::chrono::steady_clock::now();
        while (!ended) {
            d.engine->runFrame();
            if (framePeriod > 0) {
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(framePeriod));
                std::this_thread::sleep_until(next);
            }
        }
        state.PauseTiming();
        if (lframe::LVersionUpdate::mVersionStep != lframe::LDefine::VersionStep::VersionDone)
            throw std::runtime_error("the update did not complete");
        engine::destroy(host->sceneObject());
        state.ResumeTiming();
    }
    d.checkUpdated(d.root / "persistent/AssetData");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_VersionUpdate(benchmark::State& state) {
    versionUpdate(state, 0.0);
}
void BM_VersionUpdate_60fps(benchmark::State& state) {
    versionUpdate(state, 1.0 / 60.0);
}

std::string urlOf(const std::string& name) {
    return g_data->http->url() + kVersion + "/" + name;
}

void BM_curl_loop(benchmark::State& state) {
    auto& d = *g_data;
    const fs::path dest = d.root / "curl-loop";
    for (auto _ : state)
        for (const auto& name : d.names)
            runTool(
                {"curl", "-s", "-f", "--create-dirs", "-o", (dest / name).string(), urlOf(name)});
    d.checkUpdated(dest);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_curl_parallel(benchmark::State& state) {
    auto& d = *g_data;
    const fs::path dest = d.root / "curl-parallel";
    std::vector<std::string> argv = {"curl",          "-s",        "-f", "--no-progress-meter",
                                     "--create-dirs", "--parallel"};
    for (const auto& name : d.names) {
        argv.push_back("-o");
        argv.push_back((dest / name).string());
        argv.push_back(urlOf(name));
    }
    for (auto _ : state) runTool(argv);
    d.checkUpdated(dest);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_VersionUpdate)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_VersionUpdate_60fps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_curl_loop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_curl_parallel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_data = std::make_unique<Data>();
    bench::printLoadAverage("start");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printLoadAverage("end");
    const std::string update = "BM_VersionUpdate/iterations:3/real_time";
    const std::string paced = "BM_VersionUpdate_60fps/iterations:1/real_time";
    const std::string loop = "BM_curl_loop/iterations:3/real_time";
    const std::string parallel = "BM_curl_parallel/iterations:3/real_time";
    printRatio(reporter, update, loop, "version update (frames back to back) vs a curl loop");
    printRatio(reporter, paced, loop, "version update (60 frames a second) vs a curl loop");
    printRatio(reporter, update, parallel,
               "version update (frames back to back) vs one curl --parallel");
    printRatio(reporter, paced, parallel,
               "version update (60 frames a second) vs one curl --parallel");
    g_data.reset();
    benchmark::Shutdown();
    return 0;
}
