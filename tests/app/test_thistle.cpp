// The app host as a user runs it: a fixed number of frames, and a clean end on SIGTERM.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/audio/AudioClip.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using lframe::test::ChildProcess;
using lframe::test::writeText;

std::vector<std::string> dirs(const lframe::test::TempDir& root) {
    return {"--persistent-dir", root.str() + "/p", "--cache-dir", root.str() + "/c"};
}

const std::string kThistle = lframe::test::buildProgram("app/thistle");

TEST(ThistleHost, RunsTheGivenFramesOnTheEmbeddedDataAndEndsCleanly) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "120"});
    writeText(root.path() / "p/VersionCode.json", "Android_1.0.0.0");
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
    EXPECT_TRUE(std::filesystem::exists(root.path() / "p/AssetData/File/BundleMap.json"));
    // The demo's asset came from the packaged bundles (so the manifest was there) and went back.
    const std::size_t loaded = text.find(
        "[Log] DemoAssets: loaded ui/Welcome from ui.b: \"Welcome to the LFrame demo.\" (2 bundles "
        "in use)");
    const std::size_t released =
        text.find("[Log] DemoAssets: released ui/Welcome (0 bundles in use)");
    EXPECT_NE(loaded, std::string::npos) << text;
    EXPECT_NE(released, std::string::npos) << text;
    EXPECT_LT(loaded, released);
    EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
}

TEST(ThistleHost, OpensTheFirstListedSceneAndSwitchesThroughTheInterimScene) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "300"});
    ChildProcess host(kThistle, args);
    ASSERT_TRUE(host.started());
    const std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0);
    // In this order: the scene list's first scene, opened before the first frame; its logic,
    // started by the framework; the switch to the lobby through the loading scene from the
    // scenes bundle, whose logic fills the bar first.
    std::size_t at = 0;
    for (const char* line :
         {"Opened the first scene Launch of the scene list", "Scene Launch started (id 1)",
          "Switching to scene 3 through scene 2", "Loading bar at 100%",
          "Scene Loading started (id 2)", "Scene Lobby started (id 3)", "LoadScene TimeUse ",
          "Arrived at Lobby", "ending after 300 frames"}) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Warning]"), std::string::npos) << text;
}

TEST(ThistleHost, SigtermQuitsThroughTheEngineAndEndsCleanly) {
    lframe::test::TempDir root;
    ChildProcess host(kThistle, dirs(root));
    ASSERT_TRUE(host.started());
    std::string text = host.readUntil("thistle: running");
    ASSERT_NE(text.find("thistle: running"), std::string::npos) << text;
    kill(host.pid(), SIGTERM);
    text = host.readUntil("ending after");
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(text.find("ending after"), std::string::npos) << text;
}

TEST(ThistleHost, HelpDescribesEveryOption) {
    ChildProcess host(kThistle, {"--help"}, true);
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0);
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
    args.insert(args.end(), {"--seconds", "1.5", "--audio-out", wav});
    ChildProcess host(kThistle, args);
    std::string text = host.readAll();
    ASSERT_EQ(host.wait(), 0) << text;
    auto mix = engine::AudioClip::loadFromFile(wav);
    ASSERT_TRUE(mix) << text;
    EXPECT_EQ(mix->channels(), 2);
    EXPECT_EQ(mix->frequency(), 48000);
    EXPECT_EQ(mix->frames(), 72000u);  // 90 frames of 1/60 s
}

TEST(ThistleHost, AnAudioOutThatCannotBeWrittenEndsTheRunAtOnce) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "5", "--audio-out", root.str() + "/no/such/dir/mix.wav"});
    ChildProcess host(kThistle, args);
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 1);
    EXPECT_NE(text.find("WavFileWriter: cannot write"), std::string::npos) << text;
    EXPECT_EQ(text.find("ending after"), std::string::npos) << text;
}

}  // namespace
