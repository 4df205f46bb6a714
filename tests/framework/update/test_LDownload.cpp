// LDownload: single copies and list downloads from a loopback server and the packaged directory.
#include "update/LDownload.h"

#include <chrono>
#include <deque>
#include <thread>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"

namespace lframe::test {
namespace {

class Host : public engine::Behaviour {};

engine::FrameTask awaitTask(engine::FrameTask inner, bool* ended) {
    co_await std::move(inner);
    *ended = true;
}

class LDownloadTest : public EngineFixture {
protected:
    LDownloadTest()
        : host_(engine::SceneObject::create("Host")->addComponent<Host>().get()),
          download_(engine::SceneObject::create("LDownload")->addComponent<LDownload>().get()),
          dest_((root_ / "persistent" / "Down").generic_string()) {}

    /// Starts `task` on the host; returns whether it has ended after at most `frames` frames,
    /// workers finishing between frames.
    bool run(engine::FrameTask task, int frames = 2000) {
        ended_ = false;
        host_->startTask(awaitTask(std::move(task), &ended_));
        for (int i = 0; i < frames && !ended_; ++i) {
            engine_->workers().waitIdle();
            step(0.01);
        }
        return ended_;
    }

    Host* host_;
    LDownload* download_;
    std::string dest_;
    bool ended_ = false;
    HttpTestServer http_;
};

TEST_F(LDownloadTest, CopiesOneFileAndReplacesTheOldCopy) {
    http_.serve("/VersionCode.json", "\xEF\xBB\xBFnew");
    http_.start();
    writeText(dest_ + "/VersionCode.json", "old");
    ASSERT_TRUE(run(
        download_->LoadFileByPath(http_.url("/VersionCode.json"), dest_ + "/VersionCode.json")));
    EXPECT_EQ(readText(dest_ + "/VersionCode.json"), "\xEF\xBB\xBFnew")
        << "bytes are written as received";
}

TEST_F(LDownloadTest, FailedCopyWarnsTwiceAndKeepsTheEarlierFile) {
    auto packaged = (engine::Application::packagedDataPath() / "AssetData" / "FrameSetting.json")
                        .generic_string();
    auto persistent =
        (engine::Application::persistentDataPath() / "AssetData" / "FrameSetting.json")
            .generic_string();
    writeText(persistent, "earlier start");
    ASSERT_TRUE(run(download_->LoadFileByPath(packaged, persistent)));
    EXPECT_EQ(readText(persistent), "earlier start");
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "url = " + packaged));
    EXPECT_TRUE(
        log_.contains(engine::LogType::Warning,
                      "LoadFileByPath Error srcPath = " + packaged + " destPath = " + persistent));
}

TEST_F(LDownloadTest, CopiesAPackagedFileByPath) {
    auto packaged = (engine::Application::packagedDataPath() / "AssetData" / "FrameSetting.json")
                        .generic_string();
    auto persistent =
        (engine::Application::persistentDataPath() / "AssetData" / "FrameSetting.json")
            .generic_string();
    writeText(packaged, "{\"UseFrame\":true}");
    ASSERT_TRUE(run(download_->LoadFileByPath(packaged, persistent)));
    EXPECT_EQ(readText(persistent), "{\"UseFrame\":true}");
}

TEST_F(LDownloadTest, EmptyBodyWritesNothing) {
    http_.serve("/empty.b", "");
    http_.start();
    ASSERT_TRUE(run(download_->LoadFileByPath(http_.url("/empty.b"), dest_ + "/empty.b")));
    EXPECT_FALSE(std::filesystem::exists(dest_ + "/empty.b"));
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "bytes Error " + dest_ + "/empty.b"));
}

// The network fetches ahead; what the caller sees stays in list order: while the first file is
// held by the server, the later ones have been asked for, but none is in place, nothing is
// logged and the pending list is whole.
TEST_F(LDownloadTest, ListEffectsComeInOrderAndAMissingFileIsSkipped) {
    http_.serveHeld("/root/a.b", "A");
    http_.serve("/root/Bundle/c.b", "C");
    http_.start();
    host_->startTask(awaitTask(
        download_->LoadFileByPath(http_.url("/root"), {"a.b", "missing.b", "Bundle/c.b"}, dest_),
        &ended_));
    for (int i = 0; i < 10000 && http_.requests().size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    step(0.01, 20);
    ASSERT_FALSE(ended_);
    EXPECT_EQ(http_.requests().size(), 3u) << "the later files are fetched ahead";
    EXPECT_FALSE(std::filesystem::exists(dest_ + "/Bundle/c.b"));
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
    EXPECT_EQ(download_->downloadUrls, (std::deque<std::string>{"a.b", "missing.b", "Bundle/c.b"}));
    http_.openGate();
    for (int i = 0; i < 2000 && !ended_; ++i) {
        engine_->workers().waitIdle();
        step(0.01);
    }
    ASSERT_TRUE(ended_);
    EXPECT_EQ(readText(dest_ + "/a.b"), "A");
    EXPECT_FALSE(std::filesystem::exists(dest_ + "/missing.b"));
    EXPECT_EQ(readText(dest_ + "/Bundle/c.b"), "C") << "sub-directories are made";
    EXPECT_TRUE(log_.contains(engine::LogType::Warning,
                              "LoadFileByPath Error srcPath = " + http_.url("/root/missing.b") +
                                  " destPath = " + dest_ + "/missing.b"));
    EXPECT_TRUE(download_->downloadUrls.empty());
    ASSERT_NE(download_->DigestOf(dest_ + "/Bundle/c.b"), nullptr);
    EXPECT_EQ(*download_->DigestOf(dest_ + "/Bundle/c.b"), "0D61F8370CAD1D412F80B84D143E1257");
    EXPECT_EQ(download_->DigestOf(dest_ + "/missing.b"), nullptr);
}

TEST_F(LDownloadTest, NamesAreEscapedInTheUrlAndKeptInTheFileName) {
    http_.serve("/root/Level%20One/intro%20clip.b", "intro");
    http_.serve("/root/take%232.b", "take two");
    http_.serve("/root/take", "not this one");
    http_.serve("/root/100%25%3F.b", "full");
    http_.serve("/root/%E8%8B%B1%E9%9B%84.b", "hero");
    http_.serve("/single%20copy.b", "single");
    http_.start();
    const std::vector<std::string> names = {"Level One/intro clip.b", "take#2.b", "100%?.b",
                                            "英雄.b"};
    ASSERT_TRUE(run(download_->LoadFileByPath(http_.url("/root"), names, dest_)));
    EXPECT_EQ(readText(dest_ + "/Level One/intro clip.b"), "intro");
    EXPECT_EQ(readText(dest_ + "/take#2.b"), "take two");
    EXPECT_EQ(readText(dest_ + "/100%?.b"), "full");
    EXPECT_EQ(readText(dest_ + "/英雄.b"), "hero");
    // A whole address typed with a blank in it is taken as a browser would take it.
    ASSERT_TRUE(run(download_->LoadFileByPath(http_.url("/single copy.b"), dest_ + "/s.b")));
    EXPECT_EQ(readText(dest_ + "/s.b"), "single");
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

TEST_F(LDownloadTest, CredentialsInAnAddressNeverReachTheLog) {
    http_.start();
    const std::string url =
        "http://player:SECRET@127.0.0.1:" + std::to_string(http_.port()) + "/missing.b";
    ASSERT_TRUE(run(download_->LoadFileByPath(url, dest_ + "/missing.b")));
    const std::string shown = "http://***@127.0.0.1:" + std::to_string(http_.port()) + "/missing.b";
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "err = HTTP 404 Not Found url = " + shown));
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "LoadFileByPath Error srcPath = " + shown +
                                                            " destPath = " + dest_ + "/missing.b"));
    for (const auto& message : log_.messages())
        EXPECT_EQ(message.text.find("SECRET"), std::string::npos) << message.text;
}

TEST_F(LDownloadTest, EmptyListEndsAtOnce) {
    bool ended = false;
    host_->startTask(awaitTask(download_->LoadFileByPath(http_.url("/root"), {}, dest_), &ended));
    EXPECT_TRUE(ended);
}

TEST_F(LDownloadTest, NamesThatLeaveTheDestinationAreRefused) {
    http_.serve("/root/ok.b", "ok");
    http_.serve("/evil.b", "evil");
    http_.serve("/root/evil.b", "evil");
    http_.start();
    const std::string outside = (root_ / "persistent" / "outside.b").generic_string();
    const std::vector<std::string> names = {"../evil.b", "Bundle/../../evil.b", outside,
                                            "..\\evil.b", "ok.b"};
    ASSERT_TRUE(run(download_->LoadFileByPath(http_.url("/root"), names, dest_)));
    EXPECT_EQ(http_.requests(), std::vector<std::string>{"/root/ok.b"})
        << "refused names are not even fetched";
    EXPECT_EQ(readText(dest_ + "/ok.b"), "ok");
    EXPECT_FALSE(std::filesystem::exists(root_ / "persistent" / "evil.b"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "evil.b"));
    EXPECT_FALSE(std::filesystem::exists(outside));
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        EXPECT_TRUE(log_.contains(engine::LogType::Warning, "LoadFileByPath refused fileName = " +
                                                                names[i] + " destPath = " + dest_))
            << names[i];
}

}  // namespace
}  // namespace lframe::test
