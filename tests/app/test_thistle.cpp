// The app host as a user runs it: a fixed number of frames, and a clean end on SIGTERM.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/media/audio/AudioClip.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace lframe::test {
namespace {

using lframe::test::ChildProcess;
using lframe::test::writeText;

// Runs the built thistle host as a child process and judges it by its exit code, its log and the
// files it leaves: persistent data, a WAV mix and PNG screenshots. A typical test makes a
// temporary root, takes from dirs the options that keep persistent and cache data inside it, adds
// its own options, reads the output to the end and then waits for the exit code. Files are
// examined after that, when the host has finished writing them. Scenes and clicks come from
// options and script files, and pixelAt and readShot turn the pictures into values to compare.
std::vector<std::string> dirs(const lframe::test::TempDir& root) {
    return {"--persistent-dir", root.str() + "/p", "--cache-dir", root.str() + "/c"};
}

/// The packaged data without its scene list (the framework's settings and bundles only), so that
/// the app starts on an empty scene instead of the front: for runs that look at a scene of their
/// own.
std::vector<std::string> withoutTheFront(const lframe::test::TempDir& root) {
    const std::filesystem::path data(LFRAME_DATA_DIR);
    std::filesystem::create_directories(root.path() / "bare");
    // Linking just these two entries keeps the rest of the data folder, the scene list included,
    // out of the app's sight. The folder must exist before the links are made, and a second call
    // with the same root would throw because the links are already there.
    for (const char* entry : {"AssetData", "File.zip"})
        std::filesystem::create_symlink(data / entry, root.path() / "bare" / entry);
    return {"--packaged-dir", root.str() + "/bare"};
}

const std::string kThistle = lframe::test::buildProgram("app/thistle");

TEST(ThistleHost, RunsTheGivenFramesOnTheEmbeddedDataAndEndsCleanly) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "120"});
    writeText(root.path() / "p/VersionCode.json", "Android_1.0.0.0");
    // Both files are written before the start, to tell what a start clears from what it keeps:
    // this one lies under the asset root, the version file beside it.
    writeText(root.path() / "p/AssetData/Bundle/stale.b", "an earlier download");
    ChildProcess host(kThistle, args);
    ASSERT_TRUE(host.started());
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(text.find("ending after 120 frames"), std::string::npos) << text;
    // A development build: the persistent asset root starts afresh from the packaged archive,
    // the local version file stays.
    EXPECT_FALSE(std::filesystem::exists(root.path() / "p/AssetData/Bundle/stale.b"));
    EXPECT_EQ(lframe::test::readText(root.path() / "p/VersionCode.json"), "Android_1.0.0.0");
    // Nothing in the test wrote this file, so its presence shows that the packaged archive was
    // unpacked.
    EXPECT_TRUE(std::filesystem::exists(root.path() / "p/AssetData/File/BundleMap.json"));
    // The demo's asset came from the packaged bundles (so the manifest was there) and went back.
    const std::size_t loaded = text.find(
        "[Log] DemoAssets: loaded ui/Welcome from ui.b: \"Welcome to the LFrame demo.\" (2 bundles "
        "in use)");
    const std::size_t released =
        text.find("[Log] DemoAssets: released ui/Welcome (0 bundles in use)");
    EXPECT_NE(loaded, std::string::npos) << text;
    EXPECT_NE(released, std::string::npos) << text;
    // A missing release line would give npos, the largest value, and pass this comparison, so both
    // positions are checked against npos first.
    EXPECT_LT(loaded, released);
    EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
}

TEST(ThistleHost, OpensTheFrontFirstAndSwitchesToTheDemoThroughTheInterimScene) {
    // In this order: the scene list's first scene, the front's, opened before the first frame;
    // its logic, started by the framework; with --next-scene Lobby, the switch to the demo's
    // lobby through the loading scene from the scenes bundle, whose logic fills the bar first.
    struct Case {
        // Added after the common options. An empty list is the plain start, which must stay in the
        // front.
        std::vector<std::string> options;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {{},
         {"Opened the first scene Intro of the scene list", "OnVideoPrepareCompleted",
          "Scene Intro started (id 4)", "ending after 300 frames"}},
        {{"--next-scene", "Lobby"},
         {"Opened the first scene Intro of the scene list", "Scene Intro started (id 4)",
          "Switching to scene 3 through scene 2", "Loading bar at 100%",
          "Scene Loading started (id 2)", "Scene Lobby started (id 3)", "LoadScene TimeUse ",
          "Arrived at Lobby", "ending after 300 frames"}},
    };
    for (const Case& c : cases) {
        // A new root for each case, so that the second run does not start from data the first one
        // saved.
        lframe::test::TempDir root;
        auto args = dirs(root);
        args.insert(args.end(), {"--frames", "300"});
        args.insert(args.end(), c.options.begin(), c.options.end());
        ChildProcess host(kThistle, args);
        ASSERT_TRUE(host.started());
        const std::string text = host.readAll();
        EXPECT_EQ(host.wait(), 0);
        std::size_t at = 0;
        for (const char* line : c.lines) {
            const std::size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in\n"
                                                << text;
            // The next search begins here, so the lines must appear in the order listed. Other log
            // text may stand between them.
            at = found;
        }
        // The front is the app: it switches nowhere unless asked to.
        EXPECT_EQ(text.find("Switching to scene") == std::string::npos, c.options.empty()) << text;
        EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
        EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
    }
}

TEST(ThistleHost, SigtermQuitsThroughTheEngineAndEndsCleanly) {
    lframe::test::TempDir root;
    // No --frames here: the host runs until the signal ends it.
    ChildProcess host(kThistle, dirs(root));
    ASSERT_TRUE(host.started());
    // The signal must wait for this line. Sent earlier, it could arrive before the host handles
    // SIGTERM, and the default action would end the process without a clean shutdown.
    std::string text = host.readUntil("thistle: running");
    ASSERT_NE(text.find("thistle: running"), std::string::npos) << text;
    kill(host.pid(), SIGTERM);
    text = host.readUntil("ending after");
    // Code 0 means that the host ended by itself; a process that dies of a signal has no exit code
    // of its own.
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(text.find("ending after"), std::string::npos) << text;
}

TEST(ThistleHost, HelpDescribesEveryOption) {
    // The last argument has stdout read as well, so the help is found on whichever stream it is
    // printed.
    ChildProcess host(kThistle, {"--help"}, true);
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0);
    // The names are listed by hand, so an option is checked here only once it has been added to
    // the list.
    for (const char* option : {"--persistent-dir",
                               "--packaged-dir",
                               "--cache-dir",
                               "--working-dir",
                               "--app-data-dir",
                               "--platform",
                               "--authoring",
                               "--frames",
                               "--seconds",
                               "--frame-rate",
                               "--config",
                               "--audio-out",
                               "--input-script",
                               "--mail-server",
                               "--mail-port",
                               "--mail-sender",
                               "--mail-recipient",
                               "--mail-password-file",
                               "--mail-ca-file",
                               "--mail-connect-timeout",
                               "--mail-timeout",
                               "--analytics-dev-key-file",
                               "--analytics-endpoint",
                               "--analytics-timeout",
                               "--fans-url-thistle",
                               "--fans-url-emberfolk"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

TEST(ThistleHost, RefusesSecretsOthersCouldReadAndNeverPrintsThem) {
    lframe::test::TempDir root;
    auto secret = root.path() / "mail-password";
    // The text is a marker to search for in the output. Mode 0644 then lets group and others read
    // the file, which is the reason for the refusal.
    lframe::test::writeText(secret, "abcdefghijklmnop\n");
    ::chmod(secret.c_str(), 0644);
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "1", "--mail-password-file", secret.string()});
    ChildProcess host(kThistle, args, true);
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 2);
    EXPECT_NE(text.find("group or others have access"), std::string::npos) << text;
    EXPECT_EQ(text.find("abcdefghijklmnop"), std::string::npos) << text;

    // A secret is no config-file option: such a file is refused as a whole.
    auto config = root.path() / "thistle.ini";
    lframe::test::writeText(config,
                            "mail-server=smtp.example.org\nmail-password=abcdefghijklmnop\n");
    // Built anew from dirs, without --mail-password-file, so that the refusal can come only from
    // the config file.
    args = dirs(root);
    args.insert(args.end(), {"--frames", "1", "--config", config.string()});
    ChildProcess withConfig(kThistle, args, true);
    text = withConfig.readAll();
    EXPECT_NE(withConfig.wait(), 0);
    EXPECT_EQ(text.find("abcdefghijklmnop"), std::string::npos) << text;
}

TEST(ThistleHost, AudioOutWritesTheMixOfTheWholeRun) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    const std::string wav = root.str() + "/mix.wav";
    // At 60 frames a second, 1.5 s are 90 frames, and each adds 48000 / 60 = 800 sample frames to
    // the mix.
    args.insert(args.end(), {"--seconds", "1.5", "--audio-out", wav});
    ChildProcess host(kThistle, args);
    std::string text = host.readAll();
    ASSERT_EQ(host.wait(), 0) << text;
    auto mix = engine::AudioClip::loadFromFile(wav);
    ASSERT_TRUE(mix) << text;
    EXPECT_EQ(mix->channels(), 2);
    EXPECT_EQ(mix->frequency(), 48000);
    // The count is exact, so the length must follow the frames that were run and not the time the
    // machine took. A sample frame holds one value for each of the two channels.
    EXPECT_EQ(mix->frames(), 72000u);  // 90 frames of 1/60 s
}

TEST(ThistleHost, TheLobbysMusicIsInTheMixFromItsArrivalOn) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    const std::string wav = root.str() + "/mix.wav";
    args.insert(args.end(), {"--seconds", "5", "--next-scene", "Lobby", "--audio-out", wav});
    ChildProcess host(kThistle, args);
    std::string text = host.readAll();
    ASSERT_EQ(host.wait(), 0) << text;
    ASSERT_NE(text.find("Arrived at Lobby"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
    auto mix = engine::AudioClip::loadFromFile(wav);
    ASSERT_TRUE(mix) << text;
    ASSERT_EQ(mix->frames(), 240000u);  // 300 frames of 1/60 s at 48 kHz
    // The loudest sample of a stretch of the mix, from `from` to `to` seconds.
    auto peak = [&](double from, double to) {
        float loudest = 0.0f;
        const auto samples = mix->samples();
        // Left and right samples alternate, so a time becomes a sample frame first and is doubled
        // afterwards; the cast before the doubling makes the start an even index, a left sample.
        // From 4 to 5 s this covers the indexes 384000 to 479999.
        for (std::size_t i = static_cast<std::size_t>(from * 48000) * 2;
             i < static_cast<std::size_t>(to * 48000) * 2 && i < samples.size(); ++i)
            loudest = std::max(loudest, std::abs(samples[i]));
        return loudest;
    };
    // Silent in the front and the switch (about a second of the interim scene's bar); the
    // looping music from the lobby on.
    EXPECT_EQ(peak(0.0, 1.0), 0.0f);
    // The time between 1 and 4 s is left unchecked, as the switch to the lobby falls into it. The
    // bound is low because the test asks whether music plays, not how loud it is.
    EXPECT_GT(peak(4.0, 5.0), 0.01f);
}

TEST(ThistleHost, AnAudioOutThatCannotBeWrittenEndsTheRunAtOnce) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    // The folder does not exist, and the host is expected to report that rather than create it.
    args.insert(args.end(), {"--frames", "5", "--audio-out", root.str() + "/no/such/dir/mix.wav"});
    ChildProcess host(kThistle, args);
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 1);
    EXPECT_NE(text.find("WavFileWriter: cannot write"), std::string::npos) << text;
    // The line of a regular end must be missing: the run stops at the failed file and does not go
    // on through its 5 frames.
    EXPECT_EQ(text.find("ending after"), std::string::npos) << text;
}

TEST(ThistleHost, ReplaysAnInputScriptAndRefusesOneItCannotRead) {
    lframe::test::TempDir root;
    const std::string script = root.str() + "/session.txt";
    lframe::test::writeText(script,
                            "frame 3 click 640 360\n"
                            "frame 5 key Escape\n"
                            "frame 8 type \"hello\"\n"
                            "frame 12 quit\n");
    auto args = dirs(root);
    // 900 is only an upper limit. The script's quit at frame 12 ends the run first; if it were
    // ignored, the run would still stop and the check on the frame count would fail.
    args.insert(args.end(), {"--frames", "900", "--input-script", script});
    ChildProcess host(kThistle, args);
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0) << text;
    EXPECT_NE(text.find("ending after 12 frames"), std::string::npos) << text;

    lframe::test::writeText(script, "frame 3 click 640 360\nframe 4 tap 1 1\n");
    ChildProcess refused(kThistle, args, true);
    text = refused.readAll();
    EXPECT_EQ(refused.wait(), 2);
    EXPECT_NE(text.find("session.txt:2: unknown command 'tap'"), std::string::npos) << text;
    // The host must not start running although the first line could be replayed: the script is
    // checked as a whole beforehand.
    EXPECT_EQ(text.find("thistle: running"), std::string::npos) << text;
}

/// The pixel at (x, y) from the top left of a PNG, as 0xRRGGBB; -1 when it cannot be read.
long pixelAt(const std::string& path, int x, int y) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, so a pixel is always 4 bytes wide; channels
    // receives the file's own count and is not used.
    unsigned char* p = stbi_load(path.c_str(), &width, &height, &channels, 4);
    // Only the upper bounds are checked, so x and y must not be negative. Freeing a null pointer
    // does nothing, which lets one branch serve both failures.
    if (p == nullptr || x >= width || y >= height) {
        stbi_image_free(p);
        return -1;
    }
    const unsigned char* at = p + (y * width + x) * 4;
    // Red goes to the top byte and alpha is dropped. The result lies between 0 and 0xFFFFFF, so -1
    // cannot be mistaken for a colour.
    const long rgb = (long(at[0]) << 16) | (long(at[1]) << 8) | long(at[2]);
    stbi_image_free(p);
    return rgb;
}

TEST(ThistleHost, TheLobbyOpensTheDemoFormAndAScriptedClickOnItsCloseButtonClosesIt) {
    // Script clicks count y upwards from the bottom edge, while pixelAt counts down from the top.
    // The centre is at 360, and 360 - 107 = 253 hits the button; 600 lies 240 pixels above the
    // centre and misses it.
    struct Case {
        const char* click;  // at frame 240, once the form is shown in the lobby
        bool closes;
    };
    // The close button sits 160 design units below the centre: 107 pixels on a 1280x720 screen.
    for (const Case c : {Case{"640 253", true}, Case{"640 600", false}}) {
        SCOPED_TRACE(c.click);
        lframe::test::TempDir root;
        const std::string script = root.str() + "/click.txt";
        writeText(script, std::string("frame 240 click ") + c.click + "\n");
        auto args = dirs(root);
        // Ending at frame 260 leaves 20 frames after the click for the form to hide before the
        // last picture.
        args.insert(args.end(),
                    {"--headless", "--frames", "260", "--next-scene", "Lobby", "--input-script",
                     script, "--screenshot", root.str() + "/last.png"});
        ChildProcess host(kThistle, args);
        const std::string text = host.readAll();
        ASSERT_EQ(host.wait(), 0) << text;
        const std::size_t arrived = text.find("Arrived at Lobby");
        const std::size_t shown = text.find("Demo form Notice shown");
        ASSERT_NE(shown, std::string::npos) << text;
        // No separate check for the arrival is needed: if that line is missing, arrived is npos
        // and this comparison fails.
        EXPECT_LT(arrived, shown);
        EXPECT_EQ(text.find("Demo form Notice hidden") != std::string::npos, c.closes) << text;
        EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
        EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
        // Hidden through its canvas group: the panel no longer draws over the 3D scene's sky.
        const long panel = pixelAt(root.str() + "/last.png", 900, 210);
        // An unreadable picture must stop the test here, or -1 would pass below as a colour that
        // differs, which is what the case with the open form expects.
        ASSERT_NE(panel, -1);
        // 0x1B2533 is what shows at this point once the form is gone, not the colour of the panel.
        // It must therefore match in the closing case and differ while the form is open.
        EXPECT_EQ(panel == 0x1B2533, c.closes) << std::hex << panel;
    }
}

TEST(ThistleHost, TheLobbysLanternChangesColourAndShadowWhenClicked) {
    lframe::test::TempDir root;
    const std::string script = root.str() + "/clicks.txt";
    // The form closed first; the lantern stands right of the middle, 354 pixels up.
    writeText(script, "frame 240 click 640 253\nframe 250 click 838 354\n");
    auto args = dirs(root);
    args.insert(args.end(), {"--headless", "--frames", "260", "--next-scene", "Lobby",
                             "--input-script", script, "--screenshot", root.str() + "/last.png"});
    ChildProcess host(kThistle, args);
    const std::string text = host.readAll();
    ASSERT_EQ(host.wait(), 0) << text;
    EXPECT_NE(text.find("Demo model Door(Clone) placed"), std::string::npos) << text;
    // A single click changes both the colour and the shadow, and one log line reports them
    // together.
    EXPECT_NE(text.find("Demo clickable Lantern: colour 1, shadow off"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
    // Orange now: the lit top of the sphere has far more red than blue.
    const long lantern = pixelAt(root.str() + "/last.png", 830, 340);
    // The click at 354 from the bottom is 366 from the top, so row 340 lies 26 pixels above it,
    // towards the top of the sphere.
    ASSERT_NE(lantern, -1);
    // Red is the top byte and blue the lowest. A lead of more than 60 is asked for instead of an
    // exact colour, because the lighting shades the sphere.
    EXPECT_GT((lantern >> 16) & 0xFF, (lantern & 0xFF) + 60) << std::hex << lantern;
}

/// A scene with a red image over the lower-left quarter of the screen.
std::string writeRedScene(const lframe::test::TempDir& root) {
    const std::string path = root.str() + "/red.scene";
    // Anchors run from the lower left corner, and a sizeDelta of 0 makes the image fill exactly
    // the area between them. It is a quarter of the screen at any resolution, so tests may choose
    // their own size.
    lframe::test::writeText(path, R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler"}],
      "children": [{"name": "Red", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0},
          "anchorMax": {"x": 0.5, "y": 0.5}, "sizeDelta": {"x": 0, "y": 0}}},
        {"type": "Image", "fields": {"color": "#FF0000"}}]}]}]})");
    return path;
}

/// The PNG's size and two pixels: one in the red quarter, one outside it.
struct Shot {
    int width = 0;
    int height = 0;
    bool redLowerLeft = false;
    bool blackUpperRight = false;
};

Shot readShot(const std::string& path) {
    Shot shot;
    int channels = 0;
    unsigned char* p = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4);
    // An unreadable file gives a Shot of size 0x0 with both flags false, so the callers' checks
    // fail without a separate error value.
    if (p == nullptr) return {};
    const auto pixel = [&](int x, int y) { return p + (y * shot.width + x) * 4; };
    // Rows count from the top, so height - 10 is near the bottom edge. At 320x180 the two pixels
    // are (10, 170) and (310, 10), well inside their quarters. The picture must be more than 10
    // pixels wide and high.
    const unsigned char* low = pixel(10, shot.height - 10);
    const unsigned char* high = pixel(shot.width - 10, 10);
    shot.redLowerLeft = low[0] == 255 && low[1] == 0 && low[2] == 0;
    shot.blackUpperRight = high[0] == 0 && high[1] == 0 && high[2] == 0;
    stbi_image_free(p);
    return shot;
}

TEST(ThistleHost, HeadlessScreenshotsDrawTheSceneOffScreen) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    // --screenshot-every takes two values, a number of frames and a folder. With 6 frames and a
    // step of 3 it writes frames 3 and 6, and --screenshot adds one more file.
    args.insert(args.end(),
                {"--headless", "--frames", "6", "--width", "320", "--height", "180", "--scene",
                 writeRedScene(root), "--screenshot", root.str() + "/last.png",
                 "--screenshot-every", "3", root.str() + "/every"});
    // Without the front nothing but the red scene is drawn, which is why the upper right must stay
    // black.
    const auto bare = withoutTheFront(root);
    args.insert(args.end(), bare.begin(), bare.end());
    ChildProcess host(kThistle, args, true);
    const std::string text = host.readAll();
    ASSERT_EQ(host.wait(), 0) << text;
    EXPECT_NE(text.find("thistle: running headless"), std::string::npos) << text;
    for (const char* name : {"/last.png", "/every/frame_000003.png", "/every/frame_000006.png"}) {
        const Shot shot = readShot(root.str() + name);
        EXPECT_EQ(shot.width, 320) << name;
        EXPECT_EQ(shot.height, 180) << name;
        EXPECT_TRUE(shot.redLowerLeft) << name;
        EXPECT_TRUE(shot.blackUpperRight) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(root.path() / "every/frame_000004.png"));
}

TEST(ThistleHost, RefusesScreenshotsItCannotTakeOrWrite) {
    lframe::test::TempDir root;
    struct Case {
        std::vector<std::string> args;
        // 2 stands for options the host refuses, 1 for a picture it cannot write though the
        // options are in order.
        int exitCode;
        const char* message;
    };
    // The first two cases fail on the options alone. The third has valid options and fails because
    // the folder missing does not exist.
    const Case cases[] = {
        {{"--screenshot", root.str() + "/x.png"}, 2, "--screenshot needs --frames or --seconds"},
        {{"--frames", "2", "--screenshot-every", "0", root.str()},
         2,
         "--screenshot-every needs a number of frames above 0"},
        {{"--frames", "2", "--screenshot", root.str() + "/missing/x.png"},
         1,
         "cannot write the screenshot"},
    };
    for (const Case& c : cases) {
        auto args = dirs(root);
        args.push_back("--headless");
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess host(kThistle, args, true);
        const std::string text = host.readAll();
        EXPECT_EQ(host.wait(), c.exitCode) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST(ThistleHost, WithoutOpenGLHeadlessScreenshotsFailClearly) {
    lframe::test::TempDir root;
    // Mesa finds no driver there: EGL cannot start.
    lframe::test::ScopedEnv drivers("LIBGL_DRIVERS_PATH", (root.path() / "no-drivers").c_str());
    auto args = dirs(root);
    args.insert(args.end(), {"--headless", "--frames", "2", "--screenshot", root.str() + "/x.png"});
    ChildProcess host(kThistle, args, true);
    const std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 1) << text;
    // The message must name EGL as the cause, so that the run does not end without a picture and
    // without a reason.
    EXPECT_NE(text.find("thistle: cannot take screenshots headless: EGL"), std::string::npos)
        << text;
    EXPECT_FALSE(std::filesystem::exists(root.path() / "x.png"));
}

TEST(ThistleHost, TwoRunsOfTheFrontsTourGiveTheSameScreenshotsByteForByte) {
    // Both at once, so that each runs on a loaded machine: the intro's video must still show
    // the frame of each moment, decoded before it is drawn.
    lframe::test::TempDir root;
    const auto run = [&](const std::string& name) {
        // dirs is not used here: it would give both runs the same folders, and they run at the
        // same time.
        std::vector<std::string> args{"--persistent-dir", root.str() + "/p-" + name, "--cache-dir",
                                      root.str() + "/c-" + name};
        args.insert(args.end(), {"--headless", "--frames", "650", "--input-script",
                                 std::string(LFRAME_DATA_DIR) + "/Sessions/FrontTour.txt",
                                 "--screenshot-every", "20", root.str() + "/" + name});
        return std::make_unique<ChildProcess>(kThistle, args, true);
    };
    // Both are started before either is read, so that they overlap.
    auto first = run("first");
    auto second = run("second");
    const std::string firstText = first->readAll();
    const std::string secondText = second->readAll();
    ASSERT_EQ(first->wait(), 0) << firstText;
    ASSERT_EQ(second->wait(), 0) << secondText;
    // With 650 frames and a step of 20 the last picture is frame 640, which makes 32 pairs.
    for (int frame = 20; frame <= 640; frame += 20) {
        // The number is padded to six digits: 40 has two, so four zeros go in front and the name
        // is frame_000040.png.
        const std::string name = "/frame_" + std::string(6 - std::to_string(frame).size(), '0') +
                                 std::to_string(frame) + ".png";
        const std::string a = lframe::test::readText(root.path() / ("first" + name));
        // Two empty texts would count as equal, so an empty picture stops the test before the
        // comparison.
        ASSERT_FALSE(a.empty()) << name;
        // Compared inside EXPECT_TRUE, so that a difference prints the name of the picture and not
        // the bytes of two PNG files.
        EXPECT_TRUE(a == lframe::test::readText(root.path() / ("second" + name))) << name;
    }
}

TEST(ThistleHost, OpensAWindowOnADisplayAndScreenshotsWhatItShows) {
    lframe::test::Xvfb xvfb;
    // A machine without a virtual display skips the test instead of failing it.
    if (!xvfb.ok()) GTEST_SKIP() << "no virtual display: " << xvfb.error();
    // Set before the host is started, which takes DISPLAY from the environment of the test.
    lframe::test::ScopedEnv display("DISPLAY", xvfb.display().c_str());
    lframe::test::TempDir root;
    auto args = dirs(root);
    // No --headless this time, so the host opens a real window on that display. The scene and the
    // pixel checks are those of the headless test, so both ways of drawing must give the same
    // result at these points.
    args.insert(args.end(), {"--frames", "5", "--width", "320", "--height", "180", "--scene",
                             writeRedScene(root), "--screenshot", root.str() + "/window.png"});
    const auto bare = withoutTheFront(root);
    args.insert(args.end(), bare.begin(), bare.end());
    ChildProcess host(kThistle, args, true);
    const std::string text = host.readAll();
    ASSERT_EQ(host.wait(), 0) << text;
    EXPECT_NE(text.find("thistle: window 320x180"), std::string::npos) << text;
    const Shot shot = readShot(root.str() + "/window.png");
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 180);
    EXPECT_TRUE(shot.redLowerLeft);
    EXPECT_TRUE(shot.blackUpperRight);
}

}  // namespace
}  // namespace lframe::test
