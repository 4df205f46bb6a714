// The authoring command line as a user runs it: digests, scrambling round trips, archives,
// bundle builds.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/ZipArchive.h"

#include "support/ChildProcess.h"
#include "support/HttpTestServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::ChildProcess;

// Each test here starts the built program as a child process through run() and judges it from
// outside, by its exit code, its output and the files it leaves. The path is worked out once,
// before main runs.
const std::string kCli = lframe::test::buildProgram("app/lframe");

// The exit code carries meaning in these tests: 0 is success, 1 a job that failed, 2 a command
// line that was wrong.
struct Result {
    int code;
    std::string output;
};

// Reads the output to its end before waiting for the exit. The other way round, a child that
// filled its output pipe would block and never exit.
Result run(std::vector<std::string> args) {
    ChildProcess cli(kCli, std::move(args), true);
    std::string output = cli.readAll();
    return {cli.wait(), output};
}

// The expected digest is the published MD5 test value for "abc", so it does not depend on the
// program under test. A file that cannot be found must show in the exit code.
TEST(LframeCli, Md5PrintsTheUpperCaseDigestOfEachFile) {
    lframe::test::TempDir dir;
    lframe::test::writeText(dir / "a.txt", "abc");
    Result r = run({"md5", (dir / "a.txt").string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("900150983CD24FB0D6963F7D28E17F72"), std::string::npos) << r.output;
    EXPECT_NE(run({"md5", (dir / "missing.txt").string()}).code, 0);
}

// The libraries that are loaded on first use must stay out of the program's start: linked, they
// (FFmpeg's above all) make up most of what a short command like md5 costs.
TEST(LframeCli, StartsWithoutTheLibrariesLoadedOnFirstUse) {
    // The dynamic loader lists what the program starts with, and stops before running it.
    const lframe::test::ScopedEnv trace("LD_TRACE_LOADED_OBJECTS", "1");
    // The file argument is left out because the command itself does not run under the trace; for
    // the same reason the exit code is not checked.
    const Result r = run({"md5"});
    // Shows that the trace did list libraries. Without this, empty output would pass all the
    // checks for absence below.
    ASSERT_NE(r.output.find("libc.so"), std::string::npos) << r.output;
    // The names are matched as plain substrings without a version, so "libGL" also catches libGLX
    // or libGLdispatch.
    for (const char* library :
         {"libcurl", "libavformat", "libavcodec", "libswscale", "libavutil", "libsndfile",
          "libfreetype", "libharfbuzz", "libEGL", "libGL", "libOpenGL", "libLLVM"})
        EXPECT_EQ(r.output.find(library), std::string::npos) << library << " in\n" << r.output;
}

// Both commands rewrite the folder in place. The check between them matters: if scramble left the
// file as it was, the comparison at the end would hold without proving anything.
TEST(LframeCli, ScrambleThenUnscrambleAFolderGivesTheTablesBack) {
    lframe::test::TempDir dir;
    const std::string table =
        "id,name\n1,Thistle sword with a long enough description to be scrambled at all\n";
    lframe::test::writeText(dir / "tables/items.txt", table);
    ASSERT_EQ(run({"scramble", (dir / "tables").string()}).code, 0);
    EXPECT_NE(lframe::test::readText(dir / "tables/items.txt"), table);
    ASSERT_EQ(run({"unscramble", (dir / "tables").string()}).code, 0);
    // Text files come back as the framework writes text: UTF-8 with its byte-order mark.
    std::string back = lframe::test::readText(dir / "tables/items.txt");
    // rfind with position 0 tests only the start of the text. The mark's three bytes are dropped
    // when they are there, so the comparison is about the table's own text.
    if (back.rfind("\xEF\xBB\xBF", 0) == 0) back.erase(0, 3);
    EXPECT_EQ(back, table);
}

// The archive holds what is below src, not src itself: src/a/one.txt comes back as dest/a/one.txt.
// The dest folder does not exist beforehand, so unzip has to make it.
TEST(LframeCli, ZipAndUnzipRoundTripATree) {
    lframe::test::TempDir dir;
    lframe::test::writeText(dir / "src/a/one.txt", "one");
    lframe::test::writeText(dir / "src/b/two.txt", "two");
    Result zip = run({"zip", (dir / "src").string(), (dir / "out.zip").string()});
    ASSERT_EQ(zip.code, 0) << zip.output;
    Result unzip = run({"unzip", (dir / "out.zip").string(), (dir / "dest").string()});
    ASSERT_EQ(unzip.code, 0) << unzip.output;
    EXPECT_EQ(lframe::test::readText(dir / "dest/a/one.txt"), "one");
    EXPECT_EQ(lframe::test::readText(dir / "dest/b/two.txt"), "two");
}

// Covers both forms of fetch: one source to one target file, and a source folder, a target folder
// and a list of names. In both, a file from an earlier run already sits at the target, so finding
// a file there must not be taken for success.
TEST(LframeCli, AFetchThatWritesNothingFailsEvenOverAnOldFile) {
    lframe::test::TempDir dir;
    lframe::test::writeText(dir / "src/empty.b", "");  // an empty answer: nothing is written
    lframe::test::writeText(dir / "src/full.b", "full");
    lframe::test::writeText(dir / "old.b", "from an earlier run");
    Result one = run({"fetch", (dir / "src/empty.b").string(), (dir / "old.b").string()});
    EXPECT_EQ(one.code, 1) << one.output;
    EXPECT_NE(one.output.find("FAILED"), std::string::npos) << one.output;
    EXPECT_EQ(lframe::test::readText(dir / "old.b"), "from an earlier run");

    lframe::test::writeText(dir / "dest/empty.b", "from an earlier run");
    // One failure makes the whole run end with 1 but does not stop it: full.b comes after the
    // failed empty.b and is still fetched, with the 4 bytes of "full".
    Result list =
        run({"fetch", (dir / "src").string(), (dir / "dest").string(), "empty.b", "full.b"});
    EXPECT_EQ(list.code, 1) << list.output;
    EXPECT_NE(list.output.find("[1/2] empty.b  FAILED"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("[2/2] full.b  4 bytes"), std::string::npos) << list.output;
}

// A transfer that ends early must fail and take back the folders it created, but only those.
TEST(LframeCli, AFetchCutShortLeavesNoFolderItMade) {
    lframe::test::HttpTestServer server;
    server.route("/cut.b", [](lframe::test::HttpTestServer::Response& r) {
        r.length = 100;  // announced, then the connection ends after ten bytes
        r.stream = [](const auto& write) { write(std::string(10, 'c')); };
    });
    // The route is registered before the server starts, so it is in place for the first request.
    server.start();
    lframe::test::TempDir dir;
    // out exists before the fetch and out/sub does not. The two checks at the end rely on this
    // difference: the first must stay, the second must be gone.
    fs::create_directories(dir / "out");
    const Result r = run({"fetch", server.url("/cut.b"), (dir / "out/sub/fresh.b").string()});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("FAILED"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(dir / "out")) << "a folder that was there stays";
    EXPECT_FALSE(fs::exists(dir / "out/sub")) << r.output;
}

TEST(LframeCli, UnzipFailsWhenItSkippedEntriesAndSaysHowMany) {
    lframe::test::TempDir dir;
    const std::string archive = (dir / "hostile.zip").string();
    // Writes three entries: one that climbs out of the target folder with "..", one with an
    // absolute path and one plain name. The first two are the "2 entries skipped"; ok.txt is still
    // unpacked although the command as a whole fails.
    ChildProcess python("/usr/bin/python3", {"-c",
                                             "import sys, zipfile\n"
                                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                             "    z.writestr('../up.txt', 'evil')\n"
                                             "    z.writestr('/abs.txt', 'evil')\n"
                                             "    z.writestr('ok.txt', 'fine')\n",
                                             archive});
    // Waiting also makes sure that the archive is complete before unzip opens it.
    ASSERT_EQ(python.wait(), 0);
    Result r = run({"unzip", archive, (dir / "out").string()});
    EXPECT_NE(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("2 entries skipped"), std::string::npos) << r.output;
    EXPECT_EQ(lframe::test::readText(dir / "out/ok.txt"), "fine");
}

TEST(LframeCli, AnUnknownCommandIsAnErrorWhateverFollowsIt) {
    // Only the first element spells out its type; the bare braces after it give the compiler
    // nothing to deduce the list's element type from. The three forms put the wrong name alone,
    // before a help flag and after one, and help must not hide the error in any of them.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"nosuch"}, {"nosuch", "--help"}, {"-h", "nosuch"}}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << r.output;
        EXPECT_NE(r.output.find("unknown command \"nosuch\""), std::string::npos) << r.output;
        // The error lists the known commands in alphabetical order and this is a stretch of that
        // list. A new command that sorts between md5 and scramble changes the expected text.
        EXPECT_NE(r.output.find("md5, new, publish, scramble"), std::string::npos) << r.output;
    }
}

// The list is kept by hand, so a new command has to be added here to be covered. "bundle build" is
// checked apart because it is two words.
TEST(LframeCli, EveryCommandHasHelp) {
    for (const char* command :
         {"md5", "scramble", "unscramble", "zip", "unzip", "fetch", "publish", "new"}) {
        Result r = run({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << command;
    }
    Result r = run({"bundle", "build", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("ASSET_DIR"), std::string::npos) << r.output;
}

const fs::path kDemoAssets = fs::path(LFRAME_DATA_DIR) / "BundleData";

// Maps each regular file's path below root, written with forward slashes, to its bytes;
// dir/one/Bundle/ui.b read from dir/one has the key "Bundle/ui.b". As the keys leave out the root,
// two trees in different places compare equal when they hold the same files with the same
// contents. Empty folders do not count.
std::map<std::string, std::string> filesBelow(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            out[entry.path().lexically_relative(root).generic_string()] =
                lframe::test::readText(entry.path());
    return out;
}

// Returns the unpacked text of the first entry with exactly this name, read in pieces until read()
// gives 0. A name that is not in the archive gives an empty string, just as an empty entry does,
// so callers check for text they expect to be there.
std::string entryOf(const fs::path& archive, const std::string& name) {
    engine::ZipReader zip(archive);
    for (std::size_t i = 0; i < zip.entryCount(); ++i) {
        if (zip.entryName(i) != name) continue;
        auto entry = zip.openEntry(i);
        std::string text;
        char buffer[4096];
        while (auto n = entry.read(buffer, sizeof buffer)) text.append(buffer, n);
        return text;
    }
    return {};
}

// Takes its own copy so that a byte-order mark can be cut off without touching the caller's text.
// Text that is empty or not JSON makes parse() throw, which fails the calling test.
nlohmann::json jsonOf(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return nlohmann::json::parse(text);
}

// Builds the same assets into two folders and compares all files byte for byte, so anything that
// varies between runs or with the output path, such as a time stamp, would show. The rest of the
// test reads only the first build.
TEST(LframeCli, BundleBuildOfTheDemoIsDeterministicAndWritesTheAssetRoot) {
    lframe::test::TempDir dir;
    Result first = run({"bundle", "build", kDemoAssets.string(), (dir / "one").string()});
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("bundle ui.b"), std::string::npos) << first.output;
    Result second = run({"bundle", "build", kDemoAssets.string(), (dir / "two").string()});
    ASSERT_EQ(second.code, 0) << second.output;
    const auto one = filesBelow(dir / "one");
    EXPECT_EQ(one, filesBelow(dir / "two"));
    for (const char* file :
         {"Bundle/Bundle.b", "Bundle/common.b", "Bundle/scenes.b", "Bundle/ui.b", "Bundle/models.b",
          "File/BundleMap.json", "File/VersionResList.json", "File.zip"})
        EXPECT_TRUE(one.contains(file)) << file;

    // The manifest: ui.b needs common.b for its sprites.
    auto manifest = jsonOf(entryOf(dir / "one/Bundle/Bundle.b", "assets/BundleManifest.json"));
    // Bundle name to the list of bundles it depends on. The lists are compared as whole arrays, so
    // an extra dependency fails as well as a missing one.
    std::map<std::string, nlohmann::json> deps;
    for (const auto& b : manifest["bundles"]) deps[b["name"]] = b["dependencies"];
    EXPECT_EQ(deps["ui.b"], nlohmann::json::array({"common.b"}));
    EXPECT_EQ(deps["common.b"], nlohmann::json::array());
    // The lobby places the door model, whose Knock clip the door controller plays.
    EXPECT_EQ(deps["scenes.b"], nlohmann::json::array({"models.b"}));
    EXPECT_EQ(deps["anim.b"], nlohmann::json::array({"models.b"}));
    EXPECT_EQ(deps["models.b"], nlohmann::json::array());
    // The model is packed with the files it names, which are not assets of their own.
    for (const char* entry : {"assets/models/Door.gltf", "assets/models/Door.bin",
                              "assets/models/DoorWood.png", "assets/models/DoorWoodNormal.png"})
        EXPECT_FALSE(entryOf(dir / "one/Bundle/models.b", entry).empty()) << entry;

    // Each entry pairs an asset's name, given without its file extension, with the bundle that
    // holds it. The total further down is tied to the demo's contents and has to change when
    // assets are added or removed.
    auto map = jsonOf(one.at("File/BundleMap.json"));
    for (const char* form : {"ui/Login", "ui/Notice"})
        EXPECT_TRUE(std::count(map["mMaps"].begin(), map["mMaps"].end(),
                               nlohmann::json{{"a", form}, {"b", "ui.b"}}) == 1)
            << map.dump();
    EXPECT_EQ(map["mMaps"].size(), 17u);

    auto list = jsonOf(one.at("File/VersionResList.json"));
    std::map<std::string, std::string> md5s;
    for (const auto& e : list["mUpdateAssetInfoList"]) md5s[e["filename"]] = e["md5"];
    EXPECT_EQ(md5s.size(), 8u);  // the bundles and the map; not the list itself or File.zip
    for (const auto& [file, md5] : md5s) {
        // The listed digest must equal what the md5 command prints for the same file. An MD5 is 32
        // hex digits and opens the output line, hence the cut. The listed names are relative to
        // the build's root, such as "Bundle/ui.b".
        Result digest = run({"md5", (dir / "one" / file).string()});
        EXPECT_EQ(digest.output.substr(0, 32), md5) << file;
    }
    // File.zip holds the File folder.
    EXPECT_EQ(entryOf(dir / "one/File.zip", "BundleMap.json"), one.at("File/BundleMap.json"));
    EXPECT_EQ(entryOf(dir / "one/File.zip", "VersionResList.json"),
              one.at("File/VersionResList.json"));
}

TEST(LframeCli, TheCommittedPackagedDataIsWhatTheDemoBuildsTo) {
    // scripts/demo-data rebuilds it; this fails when the demo folder changed without it.
    lframe::test::TempDir dir;
    // Comparing bytes with the committed data works only because a build gives the same result
    // each time, which the test before this one checks.
    ASSERT_EQ(run({"bundle", "build", kDemoAssets.string(), dir.str()}).code, 0);
    const fs::path data(LFRAME_DATA_DIR);
    // Both maps have keys relative to their own Bundle folder, so a file missing or left over on
    // either side fails just like a changed one.
    EXPECT_EQ(filesBelow(dir / "Bundle"), filesBelow(data / "AssetData" / "Bundle"));
    EXPECT_EQ(lframe::test::readText(dir / "File.zip"), lframe::test::readText(data / "File.zip"));
}

// P in folder a refers to b/Q, and Q in folder b refers back to a/P. Each top folder becomes a
// bundle, so a.b and b.b need each other. This is only a warning: the exit code is 0 and both
// bundles are written.
TEST(LframeCli, BundleBuildReportsACycleAndStillBuilds) {
    lframe::test::TempDir dir;
    lframe::test::writeText(
        dir / "assets/a/P.template",
        R"({"root": {"components": [{"type": "X", "fields": {"t": {"asset": "b/Q"}}}]}})");
    lframe::test::writeText(
        dir / "assets/b/Q.template",
        R"({"root": {"components": [{"type": "X", "fields": {"t": {"asset": "a/P"}}}]}})");
    Result r = run({"bundle", "build", (dir / "assets").string(), (dir / "out").string()});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("warning: bundles depend on each other in a cycle: a.b -> b.b -> a.b"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(dir / "out/Bundle/a.b"));
    EXPECT_TRUE(fs::exists(dir / "out/Bundle/b.b"));
}

TEST(LframeCli, BundleBuildFailsWithAClearMessage) {
    // One asset folder that must not build: its files by path below the folder, and a part of the
    // message expected for it.
    struct Case {
        std::map<std::string, std::string> files;
        const char* message;
    };
    // Errors inside a JSON file name the file and then the path to the value, counting from 0. In
    // the third case the button is components[1], and its target {"ref": 1} means the component
    // with id 1, the Image, so it is Image that lacks the operation Jump. Where two files clash,
    // both are named in sorted order.
    const Case cases[] = {
        {{{"a/P.template",
           R"({"root": {"components": [{"type": "X", "fields": {"t": {"asset": "b/None"}}}]}})"}},
         "a/P.template: root.components[0].fields.t: refers to the asset b/None, which does not "
         "exist"},
        {{{"a/P.template", "{\"root\": "}}, "a/P.template: invalid JSON"},
        {{{"a/P.template", R"({"root": {"components": [{"type": "Image", "id": 1},
             {"type": "Button", "fields": {"onClick": [{"target": {"ref": 1}, "operation": "Jump"}]}}]}})"}},
         "a/P.template: root.components[1].fields.onClick[0].operation: Image has no operation "
         "Jump"},
        {{{"b/Start.scene",
           R"({"objects": [{"components": [{"type": "TLoading", "fields": {"speed": 2}}]}]})"}},
         "b/Start.scene: objects[0].components[0].fields.speed: TLoading has no field speed"},
        {{{"a/Icon.png", "x"}, {"a/Icon.jpg", "y"}},
         "the asset name a/Icon is used by a/Icon.jpg and a/Icon.png"},
        {{{"a/One/Start.scene", R"({"objects": []})"}, {"b/Start.scene", R"({"objects": []})"}},
         "the scene name Start is used by a/One/Start.scene and b/Start.scene"},
        {{{"Loose.txt", "x"}}, "lies directly in the asset folder"},
        {{{"Bundle/x.txt", "x"}}, "\"Bundle\" is the manifest bundle's name"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps one case's files from causing the next one's error.
        lframe::test::TempDir dir;
        for (const auto& [name, text] : c.files)
            lframe::test::writeText(dir / "assets" / name, text);
        Result r = run({"bundle", "build", (dir / "assets").string(), (dir / "out").string()});
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // A failed build must not leave a manifest bundle behind.
        EXPECT_FALSE(fs::exists(dir / "out/Bundle/Bundle.b")) << c.message;
    }
    // A missing asset folder is a wrong argument and ends with 2, unlike the faults in the assets
    // above, which end with 1.
    Result missing = run({"bundle", "build", "/nonexistent/assets", "/tmp/out-unused"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("Directory does not exist"), std::string::npos) << missing.output;
}

// Publishes one build twice, under two versions and platforms. Each goes into its own folder named
// platform_version, with Android as the platform when none is given, and the first must still be
// complete after the second.
TEST(LframeCli, PublishLaysOutVersionsBesideEachOther) {
    lframe::test::TempDir dir;
    ASSERT_EQ(run({"bundle", "build", kDemoAssets.string(), (dir / "build").string()}).code, 0);
    const fs::path server = dir / "server";
    Result first =
        run({"publish", (dir / "build").string(), server.string(), "--version", "1.2.0.4"});
    ASSERT_EQ(first.code, 0) << first.output;
    Result second = run({"publish", (dir / "build").string(), server.string(), "--version",
                         "1.2.0.5", "--platform", "iOS"});
    ASSERT_EQ(second.code, 0) << second.output;

    // Despite its extension, the file holds just the name of the version published last, after a
    // byte-order mark, so it is compared as text and not parsed.
    EXPECT_EQ(lframe::test::readText(server / "VersionCode.json"), "\xEF\xBB\xBFiOS_1.2.0.5");
    for (const char* version : {"Android_1.2.0.4", "iOS_1.2.0.5"}) {
        const nlohmann::json list =
            jsonOf(lframe::test::readText(server / version / "File/VersionResList.json"));
        EXPECT_EQ(list["mVersion"]["MajorVersion"], 1);
        EXPECT_EQ(list["mVersion"]["ResourceVersion"], std::string(version).back() - '0');
        const nlohmann::json built =
            jsonOf(lframe::test::readText(dir / "build/File/VersionResList.json"));
        // Publishing writes the version into the list but must leave the entries as the build made
        // them, since the published files are byte copies of the built ones.
        EXPECT_EQ(list["mUpdateAssetInfoList"], built["mUpdateAssetInfoList"]) << version;
        for (const auto& entry : list["mUpdateAssetInfoList"]) {
            const std::string name = entry["filename"];
            EXPECT_EQ(lframe::test::readText(server / version / name),
                      lframe::test::readText(dir / "build" / name))
                << name;
        }
    }
}

TEST(LframeCli, PublishRefusesWhatDevicesCouldNotUpdateFrom) {
    lframe::test::TempDir dir;
    ASSERT_EQ(run({"bundle", "build", kDemoAssets.string(), (dir / "build").string()}).code, 0);
    const std::string build = (dir / "build").string(), server = (dir / "server").string();
    ASSERT_EQ(run({"publish", build, server, "--version", "1.0.0.1"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
        int code = 1;  // 2: the command line was wrong
    };
    // Cases without a third value expect 1. The wrong platform contains a slash, which could not
    // be part of a single folder name.
    const Case cases[] = {
        {{"--version", "1.0.0.1"}, "is already published"},
        {{"--version", "1.0.1"}, "is not four numbers", 2},
        {{"--version", "Android_1.0.0.2"}, "is not four numbers", 2},
        {{"--version", "1.0.0.2", "--platform", "And/roid"}, "is not a name", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"publish", build, server};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // A file changed after the build listed it would fail every device's MD5 check.
    lframe::test::writeText(dir / "build/Bundle/ui.b", "edited by hand");
    // Uses a version that is still free and well formed, so the refusal can only come from the
    // edited bundle.
    Result changed = run({"publish", build, server, "--version", "1.0.0.2"});
    EXPECT_EQ(changed.code, 1);
    EXPECT_NE(changed.output.find("changed after the build listed it"), std::string::npos)
        << changed.output;
    // The refused version leaves no folder, and the version file still names 1.0.0.1.
    EXPECT_FALSE(fs::exists(dir / "server/Android_1.0.0.2"));
    // The expected text is split after the byte-order mark because a hex escape takes in all hex
    // digits that follow: in one literal, the "A" of Android would be read as part of \xBF. The
    // iOS text in the test before needs no split, as "i" is not a hex digit.
    EXPECT_EQ(lframe::test::readText(dir / "server/VersionCode.json"),
              "\xEF\xBB\xBF"
              "Android_1.0.0.1");
}

}  // namespace
}  // namespace lframe::test
