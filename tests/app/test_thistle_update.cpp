// The app host updating its assets from a real static server (python3 -m http.server), and
// killed in the middle of an update: every file stays its old or its new complete version, and
// the next start completes the update.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/PyHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::ChildProcess;
using lframe::test::readText;
using lframe::test::writeText;

// kThistle is the app under test, while kLframe is the tool that the tests use to build bundles,
// publish versions and compute MD5s.
const std::string kThistle = lframe::test::buildProgram("app/thistle");
const std::string kLframe = lframe::test::buildProgram("app/lframe");
// Counts the generated bundles alone; the demo's own come on top. At 64 KiB each they add 200 * 64
// KiB = 12.5 MiB of text to a version, and the kill points below are fractions of this number.
constexpr int kBundles = 200;

// Reads the output to its end before waiting for the exit. A non-zero exit is a non-fatal failure,
// so the caller still gets the output and goes on.
std::string run(const std::string& program, const std::vector<std::string>& args) {
    ChildProcess child(program, args, true);
    std::string output = child.readAll();
    EXPECT_EQ(child.wait(), 0) << output;
    return output;
}

// filename -> md5 of a published version's list, read with a line scan of its pretty JSON.
std::map<std::string, std::string> listOf(const fs::path& list) {
    std::map<std::string, std::string> entries;
    const std::string text = readText(list);
    const std::string name = "\"filename\": \"", md5 = "\"md5\": \"";
    // After a key is found, `at` moves to the start of its value, which ends at the next quote.
    // The md5 is searched from there, so an entry's md5 has to follow its filename: "filename":
    // "a.b" and then "md5": "12" gives a.b -> 12.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
        at += name.size();
        const std::string file = text.substr(at, text.find('"', at) - at);
        const std::size_t m = text.find(md5, at) + md5.size();
        entries[file] = text.substr(m, text.find('"', m) - m);
    }
    return entries;
}

// The MD5 of every file of `list` that exists below `root`, by list name, in one run of
// `lframe md5`.
std::map<std::string, std::string> md5sBelow(const fs::path& root,
                                             const std::map<std::string, std::string>& list) {
    // A listed file that does not exist is left out of the result. expectVersion therefore fails
    // on a missing file, while expectOldOrNew passes over it.
    std::vector<std::string> args = {"md5"};
    std::map<std::string, std::string> nameOf;
    for (const auto& [name, md5] : list)
        if (fs::exists(root / name)) {
            args.push_back((root / name).string());
            // The tool prints the path it was given, so this map leads from a full path back to
            // the list's name.
            nameOf[(root / name).string()] = name;
        }
    std::map<std::string, std::string> digests;
    // Just the subcommand is there, so no listed file exists and there is nothing to run.
    if (args.size() == 1) return digests;
    const std::string output = run(kLframe, args);
    for (std::size_t at = 0; at < output.size();) {
        // For a last line without a newline find gives npos, which min turns into the output's
        // size; `at` then passes the end and the loop stops.
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        // A digest line is the MD5, two spaces and the path: "ab12  /t/x.b" splits into ab12 and
        // /t/x.b. A line without the double space is skipped.
        if (const std::size_t gap = line.find("  "); gap != std::string::npos)
            digests[nameOf[line.substr(gap + 2)]] = line.substr(0, gap);
        at = end + 1;
    }
    return digests;
}

class ThistleUpdate : public ::testing::Test {
protected:
    ThistleUpdate() {
        // The data is copied because the setting written next would otherwise change the source
        // folder that other tests read.
        fs::copy(fs::path(LFRAME_DATA_DIR), packaged_, fs::copy_options::recursive);
        // A release build: the persistent asset root is kept between starts.
        writeText(packaged_ / "AssetData/FrameSetting.json",
                  R"({"mAssetSetting": {"IsDevelopVersion": false}})");
    }

    // The demo's assets and kBundles bundles of 64 KiB of text that differ in every version.
    void publish(const std::string& version) {
        const fs::path assets = root_.path() / ("assets-" + version);
        fs::copy(fs::path(LFRAME_DATA_DIR) / "BundleData", assets, fs::copy_options::recursive);
        std::mt19937 random(std::hash<std::string>{}(version));
        for (int i = 0; i < kBundles; ++i) {
            std::string text(64 * 1024, ' ');
            for (char& c : text) c = static_cast<char>('a' + random() % 26);
            writeText(assets / ("p" + std::to_string(i)) / "Data.txt", text);
        }
        const fs::path build = root_.path() / ("build-" + version);
        run(kLframe, {"bundle", "build", assets.string(), build.string()});
        run(kLframe, {"publish", build.string(), server_.string(), "--version", version});
    }
    // The demo's assets with `welcome` as the text the demo loads, and one small bundle per
    // entry of `bundles` (folder -> text).
    void publishSmall(const std::string& version, const std::string& welcome,
                      const std::map<std::string, std::string>& bundles) {
        const fs::path assets = root_.path() / ("assets-" + version);
        fs::copy(fs::path(LFRAME_DATA_DIR) / "BundleData", assets, fs::copy_options::recursive);
        writeText(assets / "ui/Welcome.txt", welcome);
        for (const auto& [folder, text] : bundles) writeText(assets / folder / "Data.txt", text);
        const fs::path build = root_.path() / ("build-" + version);
        run(kLframe, {"bundle", "build", assets.string(), build.string()});
        run(kLframe, {"publish", build.string(), server_.string(), "--version", version});
    }
    // A start without the asset server: the demo loads its text from whatever the device has.
    std::vector<std::string> offlineArgs() const {
        return {"--headless",         "--frames",         "120",
                "--packaged-dir",     packaged_.string(), "--persistent-dir",
                persistent_.string(), "--cache-dir",      (root_.path() / "c").string()};
    }
    std::vector<std::string> hostArgs() const {
        auto args = offlineArgs();
        args[2] = "600";
        args.insert(args.end(), {"--asset-server", http_->url()});
        return args;
    }
    std::string updateToCompletion() { return run(kThistle, hostArgs()); }

    std::map<std::string, std::string> published(const std::string& version) const {
        return listOf(server_ / ("Android_" + version) / "File/VersionResList.json");
    }
    // Every file of the two versions on the device is whole: the old or the new one.
    void expectOldOrNew(const std::map<std::string, std::string>& old,
                        const std::map<std::string, std::string>& fresh, const std::string& at) {
        std::map<std::string, std::string> names = old;
        names.insert(fresh.begin(), fresh.end());
        for (const auto& [name, actual] : md5sBelow(persistent_ / "AssetData", names)) {
            const auto o = old.find(name), n = fresh.find(name);
            EXPECT_TRUE((o != old.end() && o->second == actual) ||
                        (n != fresh.end() && n->second == actual))
                << name << " is neither version after a kill " << at;
        }
    }
    void expectVersion(const std::map<std::string, std::string>& list, const std::string& text) {
        EXPECT_EQ(readText(persistent_ / "VersionCode.json"), "\xEF\xBB\xBF" + text);
        EXPECT_EQ(md5sBelow(persistent_ / "AssetData", list), list);
    }
    // The device holds `version` and nothing else: its version file, its saved list, every
    // file of its list and none of `other`'s that it lacks, and the demo loaded `welcome`.
    void expectWholeVersion(const std::string& version, const std::string& other,
                            const std::string& welcome, const std::string& log,
                            const std::string& at) {
        SCOPED_TRACE(at);
        const auto list = published(version);
        EXPECT_EQ(readText(persistent_ / "VersionCode.json"),
                  "\xEF\xBB\xBF" + ("Android_" + version));
        EXPECT_EQ(listOf(persistent_ / "AssetData/File/VersionResList.json"), list);
        EXPECT_EQ(md5sBelow(persistent_ / "AssetData", list), list);
        for (const auto& [name, md5] : published(other)) {
            if (!list.contains(name)) {
                EXPECT_FALSE(fs::exists(persistent_ / "AssetData" / name)) << name;
            }
        }
        EXPECT_NE(log.find("DemoAssets: loaded ui/Welcome from ui.b: \"" + welcome + "\""),
                  std::string::npos)
            << log;
    }
    void restore(const fs::path& snapshot) {
        fs::remove_all(persistent_);
        fs::copy(snapshot, persistent_, fs::copy_options::recursive);
    }
    bool holdsFiles(const fs::path& folder) const {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->is_regular_file()) return true;
        return false;
    }
    std::size_t stagedFiles() const {
        std::size_t count = 0;
        std::error_code ec;
        const fs::path staging = persistent_ / "AssetData/.update/Bundle";
        for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".b") ++count;
        return count;
    }

    // Must stay the first member: the paths below are built from it in declaration order.
    lframe::test::TempDir root_;
    fs::path packaged_ = root_.path() / "packaged";
    fs::path persistent_ = root_.path() / "p";
    fs::path server_ = root_.path() / "server";
    // Declared last and so destroyed first: the server goes before the folder it serves.
    std::unique_ptr<lframe::test::PyHttpServer> http_;
};

TEST_F(ThistleUpdate, TheDemoUpdatesFromTheServerAndLoadsTheNewBundle) {
    publish("1.0.0.1");
    writeText(root_.path() / "assets-1.0.0.1/ui/Welcome.txt", "Welcome to version 1.0.0.2.");
    run(kLframe, {"bundle", "build", (root_.path() / "assets-1.0.0.1").string(),
                  (root_.path() / "build-b").string()});
    run(kLframe,
        {"publish", (root_.path() / "build-b").string(), server_.string(), "--version", "1.0.0.2"});
    http_ = std::make_unique<lframe::test::PyHttpServer>(server_);
    const std::string log = updateToCompletion();
    EXPECT_NE(log.find("[Log] DemoUpdate: update ready, answering confirm"), std::string::npos);
    EXPECT_NE(log.find("[Log] current ver = Android_1.0.0.2"), std::string::npos) << log;
    EXPECT_NE(log.find("DemoAssets: loaded ui/Welcome from ui.b: \"Welcome to version 1.0.0.2.\""),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("[Warning]"), std::string::npos) << log;
    expectVersion(published("1.0.0.2"), "Android_1.0.0.2");

    // The next start finds nothing to do.
    const std::string again = updateToCompletion();
    EXPECT_NE(again.find("LocalVersion: Android_1.0.0.2"), std::string::npos);
    // Without this step the host did not fetch the version list, so it did not begin a second
    // update.
    EXPECT_EQ(again.find("Current step = GetVersionListFile"), std::string::npos) << again;
}

TEST_F(ThistleUpdate, AKilledUpdateLeavesWholeFilesAndTheNextStartCompletesIt) {
    publish("1.0.0.1");
    http_ = std::make_unique<lframe::test::PyHttpServer>(server_);
    updateToCompletion();
    const auto old = published("1.0.0.1");
    expectVersion(old, "Android_1.0.0.1");
    const fs::path snapshot = root_.path() / "p-1.0.0.1";
    fs::copy(persistent_, snapshot, fs::copy_options::recursive);
    publish("1.0.0.2");
    const auto fresh = published("1.0.0.2");

    struct KillPoint {
        const char* name;
        std::function<bool()> reached;
    };
    const std::vector<KillPoint> points = {
        {"during the downloads", [&] { return stagedFiles() >= kBundles / 4; }},
        {"between the downloads and the version write", [&] { return stagedFiles() >= kBundles; }},
    };
    for (const KillPoint& point : points) {
        fs::remove_all(persistent_);
        fs::copy(snapshot, persistent_, fs::copy_options::recursive);
        {
            ChildProcess host(kThistle, hostArgs(), true);
            host.readUntil("ConfrimUpdate  version");
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!point.reached() && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            ::kill(host.pid(), SIGKILL);
            EXPECT_EQ(host.wait(), 128 + SIGKILL) << point.name;
        }
        // Killed before the new version was recorded (the point lies before the version write).
        EXPECT_EQ(readText(persistent_ / "VersionCode.json"),
                  "\xEF\xBB\xBF"
                  "Android_1.0.0.1")
            << point.name;
        expectOldOrNew(old, fresh, point.name);
        const std::string log = updateToCompletion();
        // The flow ran the update to its end, or the start finished a move the kill cut short.
        EXPECT_TRUE(log.find("current ver = Android_1.0.0.2") != std::string::npos ||
                    log.find("UpdateResource resumed: Android_1.0.0.2") != std::string::npos)
            << point.name << log;
        expectVersion(fresh, "Android_1.0.0.2");
        EXPECT_FALSE(fs::exists(persistent_ / "AssetData/.update")) << point.name;
    }
}

// Killed after each single step of moving 1.0.0.2 into place and recording it (the test hook
// counts the steps), the device runs one whole version at its next start: 1.0.0.2 finished from
// the staging folder, or — the staging folder lost — 1.0.0.1 with what was moved put back.
TEST_F(ThistleUpdate, AKillAtAnyStepOfTheMovesLeavesOneWholeVersionAtTheNextStart) {
    // The update replaces ui.b, p0.b, the manifest bundle and the map, adds p3.b and drops p2.b.
    publishSmall("1.0.0.1", "Version one.", {{"p0", "zero"}, {"p1", "one"}, {"p2", "two"}});
    http_ = std::make_unique<lframe::test::PyHttpServer>(server_);
    updateToCompletion();
    const fs::path before = root_.path() / "p-1.0.0.1";
    fs::copy(persistent_, before, fs::copy_options::recursive);
    publishSmall("1.0.0.2", "Version two.", {{"p0", "zero, changed"}, {"p1", "one"}, {"p3", "3"}});
    const fs::path killed = root_.path() / "p-killed";
    const fs::path staging = persistent_ / "AssetData/.update";

    int kills = 0;
    for (int step = 1; step < 100; ++step) {
        restore(before);
        int code = 0;
        {
            const lframe::test::ScopedEnv killAfter("LFRAME_TEST_UPDATE_KILL_AFTER",
                                                    std::to_string(step).c_str());
            ChildProcess host(kThistle, hostArgs(), true);
            host.readAll();
            code = host.wait();
        }
        if (code == 0) break;  // fewer steps than `step`: the update ran to its end
        ASSERT_EQ(code, 128 + SIGKILL) << "step " << step;
        ++kills;
        const bool unmoved = holdsFiles(staging);
        fs::remove_all(killed);
        fs::copy(persistent_, killed, fs::copy_options::recursive);
        const std::string at = "killed after step " + std::to_string(step);

        std::string log = run(kThistle, offlineArgs());
        expectWholeVersion("1.0.0.2", "1.0.0.1", "Version two.", log, at + ", staging kept");
        EXPECT_FALSE(fs::exists(staging)) << at;

        restore(killed);
        fs::remove_all(staging);
        log = run(kThistle, offlineArgs());
        if (unmoved) {
            expectWholeVersion("1.0.0.1", "1.0.0.2", "Version one.", log, at + ", staging lost");
            // The next start with the server brings the whole update again.
            run(kThistle, hostArgs());
            expectWholeVersion("1.0.0.2", "1.0.0.1", "Version two.", run(kThistle, offlineArgs()),
                               at + ", staging lost, updated again");
        } else {
            expectWholeVersion("1.0.0.2", "1.0.0.1", "Version two.", log, at + ", all moved");
        }
    }
    // Five files moved, one deleted, the resource list and the version file: a kill point at
    // least after each.
    EXPECT_GE(kills, 8);
}

TEST_F(ThistleUpdate, ACancelledUpdateQuitsAndChangesNothing) {
    publish("1.0.0.1");
    http_ = std::make_unique<lframe::test::PyHttpServer>(server_);
    auto args = hostArgs();
    args.insert(args.end(), {"--update-answer", "cancel"});
    // run() also expects exit code 0, so cancelling counts as a normal end.
    const std::string log = run(kThistle, args);
    EXPECT_NE(log.find("[Log] DemoUpdate: update ready, answering cancel"), std::string::npos);
    // The line of the frame limit is absent, so the answer ended the run and not the 600 frames.
    EXPECT_EQ(log.find("ending after 600 frames"), std::string::npos) << log;
    // The persistent folder held nothing before this run, so an update that was not applied leaves
    // neither a version file nor bundles.
    EXPECT_FALSE(fs::exists(persistent_ / "VersionCode.json"));
    EXPECT_FALSE(fs::exists(persistent_ / "AssetData/Bundle"));
}

TEST(ThistleHostOptions, TheAssetServerIsAnHttpAddress) {
    // One address has another scheme, the other has none.
    for (const char* url : {"ftp://127.0.0.1/", "127.0.0.1:8080"}) {
        // No server is needed. A host that wrongly took the address would end after one frame and
        // fail the exit code check.
        ChildProcess host(kThistle, {"--asset-server", url, "--frames", "1"});
        const std::string output = host.readAll();
        EXPECT_NE(host.wait(), 0) << url;
        EXPECT_NE(output.find("http:// or https://"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace lframe::test
