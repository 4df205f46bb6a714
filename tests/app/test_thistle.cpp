// The app host as a user runs it: a fixed number of frames, and a clean end on SIGTERM.
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/audio/AudioClip.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using lframe::test::ChildProcess;

std::vector<std::string> dirs(const lframe::test::TempDir& root) {
    return {"--persistent-dir", root.str() + "/p", "--cache-dir", root.str() + "/c"};
}

const std::string kThistle = lframe::test::buildProgram("app/thistle");

TEST(ThistleHost, RunsTheGivenFramesOnTheEmbeddedDataAndEndsCleanly) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "30"});
    ChildProcess host(kThistle, args);
    ASSERT_TRUE(host.started());
    std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(text.find("ending after 30 frames"), std::string::npos) << text;
    // The framework started on the embedded data: its settings were copied to the persistent tree.
    EXPECT_EQ(
        lframe::test::readText(root.path() / "p/AssetData/FrameSetting.json"),
        lframe::test::readText(std::string(LFRAME_DATA_DIR) + "/AssetData/FrameSetting.json"));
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

TEST(ThistleHost, ReplaysAnInputScriptAndRefusesOneItCannotRead) {
    lframe::test::TempDir root;
    const std::string script = root.str() + "/session.txt";
    lframe::test::writeText(script,
                            "frame 3 click 640 360\n"
                            "frame 5 key Escape\n"
                            "frame 8 type \"hello\"\n"
                            "frame 12 quit\n");
    auto args = dirs(root);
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
    EXPECT_EQ(text.find("thistle: running"), std::string::npos) << text;
}

}  // namespace
