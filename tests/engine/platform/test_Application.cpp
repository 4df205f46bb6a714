// Application services: directories, platform, URLs, quitting, random numbers.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace lframe::test {
namespace {

using lframe::test::readText;
using lframe::test::ScopedEnv;
using lframe::test::writeText;

class ApplicationTest : public lframe::test::EngineFixture {};

TEST_F(ApplicationTest, DirectoriesAndPlatformComeFromTheConfiguration) {
    EXPECT_EQ(engine::Application::persistentDataPath(), root_.path() / "persistent");
    EXPECT_EQ(engine::Application::packagedDataPath(), root_.path() / "packaged");
    EXPECT_EQ(engine::Application::platformName(), "Android");
    EXPECT_FALSE(engine::Application::isAuthoring());
    auto config = defaultConfig();
    config.app.platformName = "iOS";
    config.app.isAuthoring = true;
    makeEngine(config);
    EXPECT_EQ(engine::Application::platformName(), "iOS");
    EXPECT_TRUE(engine::Application::isAuthoring());
}

TEST_F(ApplicationTest, OpenUrlAcceptsOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c : {Case{"https://example.org/fan", true}, Case{"HTTP://example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"https://", false}, Case{"https://a.org/\nrm -rf", false},
                          Case{"example.org", false}}) {
        EXPECT_EQ(engine::Application::openURL(c.url), c.accepted) << c.url;
    }
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"https://example.org/fan", "HTTP://example.org"}));
}

bool waitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 10000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::filesystem::exists(path);
}

TEST_F(ApplicationTest, OpeningAnAddressNeverWaitsForTheLauncher) {
    // A launcher that only ends once the test lets it: openURL must return while it runs.
    const std::filesystem::path bin = root_.path() / "bin";
    const std::filesystem::path gate = root_.path() / "gate";
    writeText(bin / "xdg-open",
              "#!/bin/sh\n"
              "echo \"$1\" > '" +
                  (root_.path() / "started").string() +
                  "'\n"
                  "i=0; while [ ! -e '" +
                  gate.string() +
                  "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                  "touch '" +
                  (root_.path() / "ended").string() + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = bin.string() + ":" + std::getenv("PATH");
    const ScopedEnv launcherFirst("PATH", path.c_str());
    auto config = defaultConfig();
    config.app.launchBrowser = true;
    makeEngine(config);

    EXPECT_TRUE(engine::Application::openURL("https://example.org/fan"));
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "ended")) << "openURL waited for it";
    ASSERT_TRUE(waitForFile(root_.path() / "started"));
    EXPECT_EQ(readText(root_.path() / "started"), "https://example.org/fan\n");
    writeText(gate, "");
    EXPECT_TRUE(waitForFile(root_.path() / "ended"));
}

TEST_F(ApplicationTest, CredentialsInARefusedOrFailedAddressAreNotLogged) {
    EXPECT_FALSE(engine::Application::openURL("ftp://player:SECRET@example.org/x"));
    for (const auto& message : log_.messages())
        EXPECT_EQ(message.text.find("SECRET"), std::string::npos) << message.text;
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "ftp://***@example.org/x"));
}

class QuitsOnUpdate : public engine::Behaviour {
public:
    bool* destroyed;
    explicit QuitsOnUpdate(bool* d) : destroyed(d) {}

protected:
    void onUpdate() override { engine::Application::quit(); }
    void onDestroyed() override { *destroyed = true; }
};

TEST_F(ApplicationTest, QuitEndsTheRunAfterTheCurrentFrameAndDestroysEverything) {
    bool destroyed = false;
    auto object = engine::SceneObject::create("A");
    object->addComponent<QuitsOnUpdate>(&destroyed);
    object->keepAliveAcrossScenes();
    clock_->advance(0.1);
    engine_->runUntilQuit(100);
    EXPECT_EQ(engine_->time().frameCount, 1);
    engine_->shutdown();
    EXPECT_TRUE(destroyed);
}

TEST(RandomTest, RangeIncludesBothEndsAndStaysInside) {
    engine::Random::seed(42);
    for (int i = 0; i < 1000; ++i) {
        float v = engine::Random::range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(engine::Random::range(3.0f, 3.0f), 3.0f);
    float swapped = engine::Random::range(5.0f, 2.0f);
    EXPECT_GE(swapped, 2.0f);
    EXPECT_LE(swapped, 5.0f);
}

}  // namespace
}  // namespace lframe::test
