// A version update of 500 files of 64 KiB on loopback, from two servers: Python's http.server
// (the asset server of docs/updates.md, one connection per request) and a kept-alive HTTP/1.1
// server. The whole flow of LVersionUpdate (version files, list, staged download, MD5 checks,
// moves, the flush to disk, the record and the reload), its frames run back to back and paced
// at 60 frames a second, and the time of its list download of the files, side by side with one
// `curl --parallel` process fetching the same files, alone and followed by the same flush of
// the file system, in rounds where the side that goes first alternates. Prints min / median /
// max of each time and of the ratios of the rounds. Options: --rounds=N (5),
// --connections=N (the list download's connections per server; its default otherwise).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "tests/support/HttpTestServer.h"
#include "tests/support/PyHttpServer.h"
#include "tools/LTool_File.h"
#include "update/LAssetBundleVersionInfo.h"
#include "update/LDownload.h"
#include "update/LVersionUpdate.h"

namespace {

using bench::awaitToEnd;
using bench::runTool;
namespace fs = std::filesystem;

constexpr int kFiles = 500;
constexpr std::size_t kFileSize = 64 * 1024;
// The folder name under the server root, the text of VersionCode.json and the first part of every
// file's URL. Its digits agree with the {1, 0, 0, 1} that publish() puts in the list, so change
// both together.
const std::string kVersion = "Android_1.0.0.1";

// Adds nothing to Behaviour; it gives versionUpdate() a component on which to start the update's
// task.
class TaskHost : public engine::Behaviour {};

// Creates the missing parent folders first, since fopen does not. A failed open or a short write
// throws, so setup stops before anything is measured.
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
    lframe::test::HttpTestServer keptAlive;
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
        serveKeptAlive();
        useServer(http->url());
        startFramework();
    }

    // The same tree from the kept-alive server, from memory.
    void serveKeptAlive() {
        for (const auto& entry : fs::recursive_directory_iterator(server)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            keptAlive.serve("/" + entry.path().lexically_relative(server).generic_string(),
                            std::move(bytes));
        }
        keptAlive.setKeepAlive(true);
        keptAlive.start();
    }

    // The settings the next start copies name `rootUrl` as the asset server.
    void useServer(const std::string& rootUrl) {
        writeFile(root / "packaged/AssetData/FrameSetting.json",
                  R"({"mAssetSetting": {"IsDevelopVersion": false},)"
                  R"( "mVerSionSetting": {"HttpServerAssetRootUrl": ")" +
                      rootUrl + "\"}}");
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
        // A fixed seed gives the same bytes, and so the same MD5s, in every run. Each draw is cut
        // to its low 8 bits.
        std::mt19937 random(7);
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(kFileSize, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            const std::string name = "Bundle/b" + std::to_string(i) + ".b";
            writeFile(folder / name, bytes);
            names.push_back(name);
            // The MD5 is taken from the file on disk, so the file has to be written before its
            // entry is added.
            list.mUpdateAssetInfoList.push_back(
                {name, lframe::LTool_File::GetFileMD5((folder / name).string())});
        }
        // The demo's manifest, so that the reload after the update finds one.
        fs::create_directories(root / "packaged/AssetData/Bundle");
        fs::copy_file(fs::path(LFRAME_DATA_DIR) / "AssetData/Bundle/Bundle.b",
                      root / "packaged/AssetData/Bundle/Bundle.b");
        // Comes after the loop, when the list holds all 500 entries.
        lframe::LTool_File::WriteAllText((folder / "File/VersionResList.json").string(),
                                         list.ToJson(true));
        lframe::LTool_File::WriteAllText((server / "VersionCode.json").string(), kVersion);
    }

    // Keeps all five configured paths under the temporary root, so that removing the root clears
    // them too. The startup hooks are registered before start().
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
        // Runs frames until the framework reports that it is initialised. The instance is tested
        // before its flag because it may still be null, and the count keeps a startup that never
        // finishes from hanging here.
        for (int i = 0; i < 100000 &&
                        !(lframe::LFrame::mInstance && lframe::LFrame::mInstance->isFrameInitDone);
             ++i)
            engine->runFrame();
        // Invokes the first of the two callbacks at once, so the update goes ahead with nobody
        // there to confirm it.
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

    // Compares sizes only, not contents. A file that is absent makes file_size itself throw; the
    // error here is for one of the wrong length.
    void checkUpdated(const fs::path& dir) const {
        for (const auto& name : names)
            if (fs::file_size(dir / name) != kFileSize) throw std::runtime_error("missing " + name);
    }
};

std::unique_ptr<Data> g_data;  // made and removed by main

// Connections per host of the list download (--connections=N); 0 leaves the default.
long g_connections = 0;

struct Timing {
    double whole = 0;     // from the start of the flow to its end
    double download = 0;  // of which the list download of the files
};

// One whole update from a fresh device, frames back to back or paced at `framePeriod`.
Timing versionUpdate(const std::string& rootUrl, double framePeriod) {
    auto& d = *g_data;
    d.useServer(rootUrl);
    d.forgetUpdate();
    if (g_connections > 0) lframe::LFrame::Download().connectionsPerHost = g_connections;
    const std::deque<std::string>& pending = lframe::LFrame::Download().downloadUrls;
    auto host = engine::SceneObject::create("UpdateHost")->addComponent<TaskHost>();
    const auto start = std::chrono::steady_clock::now();
    auto listStart = start;
    auto listEnd = start;
    bool listed = false;
    bool ended = false;
    host->startTask(awaitToEnd(lframe::LVersionUpdate::WaitAssetsUpdate(), &ended));
    auto next = start;
    while (!ended) {
        d.engine->runFrame();
        // The files' list download runs from the frame their names are pending to the frame
        // the last one is taken off.
        if (!listed && pending.size() >= static_cast<std::size_t>(kFiles)) {
            listed = true;
            listStart = std::chrono::steady_clock::now();
        } else if (listed && listEnd == start && pending.empty()) {
            listEnd = std::chrono::steady_clock::now();
        }
        if (framePeriod > 0) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(framePeriod));
            std::this_thread::sleep_until(next);
        }
    }
    Timing timing;
    timing.whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timing.download = std::chrono::duration<double>(listEnd - listStart).count();
    if (lframe::LVersionUpdate::mVersionStep != lframe::LDefine::VersionStep::VersionDone)
        throw std::runtime_error("the update did not complete");
    engine::destroy(host->sceneObject());
    d.checkUpdated(d.root / "persistent/AssetData");
    return timing;
}

// The version update flushes the file system before it records the new version; with
// `flush`, curl's side is followed by the same flush, so that both leave the files on disk.
double curlParallel(const std::string& rootUrl, bool flush) {
    auto& d = *g_data;
    const fs::path dest = d.root / "curl-parallel";
    std::error_code ec;
    fs::remove_all(dest, ec);
    // As the update does: the version, the list, then every file.
    std::vector<std::string> argv = {"curl",          "-s",        "-f", "--no-progress-meter",
                                     "--create-dirs", "--parallel"};
    const auto add = [&](const std::string& name) {
        argv.push_back("-o");
        argv.push_back((dest / name).string());
        argv.push_back(rootUrl + name);
    };
    add("VersionCode.json");
    add(kVersion + "/File/VersionResList.json");
    for (const auto& name : d.names) add(kVersion + "/" + name);
    const auto start = std::chrono::steady_clock::now();
    runTool(argv);
    if (flush) {
        const int fd = ::open(dest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    d.checkUpdated(dest / kVersion);
    return seconds;
}

int g_rounds = 5;  // --rounds=N

struct Side {
    std::string name;
    std::vector<double> seconds;
};

void printSides(const std::string& server, const std::vector<Side>& sides) {
    for (const Side& side : sides) {
        std::vector<double> ms;
        for (double s : side.seconds) ms.push_back(s * 1000.0);
        const auto t = bench::spreadOf(ms);
        std::printf("%s, %s: %.0f / %.0f / %.0f ms\n", server.c_str(), side.name.c_str(), t.min,
                    t.median, t.max);
    }
}

// Ours against the peer, round by round.
void printRatios(const std::string& server, const Side& ours, const Side& peer) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < ours.seconds.size() && r < peer.seconds.size(); ++r)
        ratios.push_back(ours.seconds[r] / peer.seconds[r]);
    const auto s = bench::spreadOf(ratios);
    std::printf("%s, %s vs %s: %.2f / %.2f / %.2f x the time (min / median / max of %zu rounds)\n",
                server.c_str(), ours.name.c_str(), peer.name.c_str(), s.min, s.median, s.max,
                ratios.size());
}

}  // namespace

int main(int argc, char** argv) {
    // This program's own options, taken out before the benchmark library reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--connections=", 0) == 0)
            g_connections = std::stol(arg.substr(14));
        else if (arg.rfind("--rounds=", 0) == 0)
            g_rounds = std::max(1, std::stoi(arg.substr(9)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_data = std::make_unique<Data>();
    bench::printLoadAverage("start");
    const std::vector<std::pair<std::string, std::string>> servers{
        {"python3 -m http.server", g_data->http->url()},
        {"kept-alive server", g_data->keptAlive.url("/")}};
    int status = 0;
    try {
        for (const auto& [server, url] : servers) {
            std::vector<Side> sides{{"version update (frames back to back)", {}},
                                    {"its list download of the files", {}},
                                    {"version update (60 frames a second)", {}},
                                    {"curl --parallel", {}},
                                    {"curl --parallel, then the flush", {}}};
            const auto runCurl = [&] {
                sides[3].seconds.push_back(curlParallel(url, false));
                sides[4].seconds.push_back(curlParallel(url, true));
            };
            for (int round = 0; round < g_rounds; ++round) {
                // The side that goes first alternates from round to round.
                if (round % 2 == 1) runCurl();
                const Timing fast = versionUpdate(url, 0.0);
                sides[0].seconds.push_back(fast.whole);
                sides[1].seconds.push_back(fast.download);
                sides[2].seconds.push_back(versionUpdate(url, 1.0 / 60.0).whole);
                if (round % 2 == 0) runCurl();
            }
            bench::printLoadAverage(server.c_str());
            printSides(server, sides);
            printRatios(server, sides[0], sides[3]);
            printRatios(server, sides[1], sides[3]);
            printRatios(server, sides[2], sides[3]);
            printRatios(server, sides[0], sides[4]);
            printRatios(server, sides[2], sides[4]);
        }
    } catch (const std::exception& e) {
        std::printf("stopped: %s\n", e.what());
        status = 1;
    }
    bench::printLoadAverage("end");
    g_data.reset();
    benchmark::Shutdown();
    return status;
}
