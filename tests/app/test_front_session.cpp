// The front in each edition's host, as a user sees it, read back from screenshots: the launch
// picture of the first frame; a whole session from an input script (the intro, skip, the sign-up
// form, a rejected and an accepted address mailed to a real SMTP server, the fan page); the front
// without the framework; the framework demo's switch through its loading scene; the intro on a
// portrait screen.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "front/SmtpTestServer.h"
#include "front/TestPki.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace lframe::test {
namespace {

using Rgb = std::array<int, 3>;

struct Edition {
    const char* program;
    const char* subject;
    const char* fanPage;
    const char* launchArt;   // data/Images: the intro's picture before the video's
    const char* loadingArt;  // the loading screen's background
};

const Edition kThistle{"thistle", "wrenplay_thistlefolk", "https://fans.example.org/thistle",
                       "LaunchThistle.png", "LoadingThistle.png"};
const Edition kEmberfolk{"emberfolk", "wrenplay_emberfolk", "https://fans.example.org/ember",
                         "LaunchEmber.png", "LoadingEmber.png"};

void PrintTo(const Edition& edition, std::ostream* out) {
    *out << edition.program;
}

void PrintTo(const std::tuple<Edition, bool>& run, std::ostream* out) {
    *out << std::get<0>(run).program << (std::get<1>(run) ? " in a window" : " headless");
}

/// The pixels of a PNG, top row first.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        int channels = 0;
        data_ = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
    }
    ~Picture() { stbi_image_free(data_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    [[nodiscard]] bool ok() const { return data_ != nullptr; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgb at(int x, int y) const {
        const unsigned char* p = data_ + (static_cast<std::ptrdiff_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* data_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

bool near(const Rgb& a, const Rgb& b, int tolerance = 24) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

bool black(const Rgb& c) {
    return near(c, {0, 0, 0}, 3);
}

/// Whether the screen's pixel (x, y) shows the picture `art` drawn over the whole `screen`: near
/// one of the art's pixels within two of the point it maps to, whatever the renderer's sampling.
bool showsArt(const Picture& screen, int x, int y, const Picture& art) {
    const int ax = x * art.width() / screen.width();
    const int ay = y * art.height() / screen.height();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = std::clamp(ax + dx, 0, art.width() - 1);
            const int py = std::clamp(ay + dy, 0, art.height() - 1);
            if (near(screen.at(x, y), art.at(px, py), 12)) return true;
        }
    return false;
}

std::filesystem::path image(const char* name) {
    return std::filesystem::path(LFRAME_DATA_DIR) / "Images" / name;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

/// The host's options for a headless run on the manual clock in fresh directories below `root`.
std::vector<std::string> headless(const TempDir& root, int frames, int width, int height) {
    return {"--headless",          "--frames",    std::to_string(frames), "--width",
            std::to_string(width), "--height",    std::to_string(height), "--persistent-dir",
            root.str() + "/p",     "--cache-dir", root.str() + "/c"};
}

// At 640x360 the canvases (made for 1280x720) draw at half size. Input positions are pixels from
// the lower-left corner; screenshot rows count from the top.
constexpr const char* kSession = R"(# the front, from the intro to the fan page
frame 150 click 587 331            # Skip (the intro has played for about two seconds)
frame 510 click 435 165            # Send with nothing typed: the tip
frame 570 click 270 165            # the address field
frame 575 type "fan@example.com"
frame 580 click 435 165            # Send: mailed
frame 610 click 320 103            # the fan page
)";

/// The edition's first frame: the launch picture, before the video has a picture of its own.
class FrontStart : public ::testing::TestWithParam<Edition> {};

TEST_P(FrontStart, TheFirstFrameShowsTheLaunchPicture) {
    const Edition& edition = GetParam();
    TempDir root;
    std::vector<std::string> args = headless(root, 1, 640, 360);
    args.insert(args.end(), {"--screenshot", root.str() + "/first.png"});
    const ProgramRun run = runToEnd(buildProgram(std::string("app/") + edition.program), args);
    ASSERT_EQ(run.code, 0) << run.output;
    const Picture first(root / "first.png");
    const Picture launch(image(edition.launchArt));
    ASSERT_TRUE(first.ok() && launch.ok());
    int lit = 0;
    const std::array<std::pair<int, int>, 5> points{
        {{100, 100}, {540, 80}, {320, 300}, {60, 250}, {320, 40}}};
    for (const auto& [x, y] : points) {
        EXPECT_TRUE(showsArt(first, x, y, launch)) << x << "," << y;
        if (!black(first.at(x, y))) ++lit;
    }
    EXPECT_EQ(lit, 5);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FrontStart, ::testing::Values(kThistle, kEmberfolk),
                         [](const auto& info) { return std::string(info.param.program); });

/// An edition's host, headless (off-screen pictures) or in a window on a virtual display (the
/// same GL passes, so the same pictures).
class FrontSession : public ::testing::TestWithParam<std::tuple<Edition, bool>> {};

TEST_P(FrontSession, RunsFromTheIntroToTheFanPageAndMailsTheAddress) {
    const auto& [edition, window] = GetParam();
    std::optional<Xvfb> xvfb;
    std::optional<ScopedEnv> display;
    std::vector<std::string> args{"--headless"};
    if (window) {
        xvfb.emplace();
        if (!xvfb->ok()) GTEST_SKIP() << "no virtual display: " << xvfb->error();
        display.emplace("DISPLAY", xvfb->display().c_str());
        args = {};
    }
    TempDir root;
    TestPki pki(root / "pki");
    const TestPki::Pair ca = pki.makeCa("LFrame Test CA");
    SmtpTestServer smtp("sender@mail.test", "abcdefghijklmnop",
                        pki.issue(ca, "loopback", "IP:127.0.0.1"));
    // The browser launcher of this run notes the address it is given.
    std::filesystem::create_directories(root / "bin");
    writeText(root / "bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    ::chmod((root / "bin/xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", (root.str() + "/bin:" + std::getenv("PATH")).c_str());
    // Each edition reads its own variables.
    ScopedEnv password(std::string(edition.program) == "thistle" ? "THISTLE_MAIL_PASSWORD"
                                                                 : "EMBERFOLK_MAIL_PASSWORD",
                       "abcdefghijklmnop");
    writeText(root / "session.txt", kSession);

    args.insert(args.end(), {"--frames",
                             "650",
                             "--width",
                             "640",
                             "--height",
                             "360",
                             "--persistent-dir",
                             root.str() + "/p",
                             "--cache-dir",
                             root.str() + "/c",
                             "--input-script",
                             root.str() + "/session.txt",
                             "--screenshot-every",
                             "50",
                             root.str() + "/shots",
                             "--mail-server",
                             "127.0.0.1",
                             "--mail-port",
                             std::to_string(smtp.port()),
                             "--mail-sender",
                             "sender@mail.test",
                             "--mail-recipient",
                             "makers@mail.test",
                             "--mail-ca-file",
                             ca.certificate.string(),
                             "--fans-url-thistle",
                             "https://fans.example.org/thistle",
                             "--fans-url-emberfolk",
                             "https://fans.example.org/ember"});
    ChildProcess host(buildProgram(std::string("app/") + edition.program), args, true);
    ASSERT_TRUE(host.started());
    const std::string log = host.readAll();
    ASSERT_EQ(host.wait(), 0) << log;
    if (window) {
        EXPECT_NE(log.find("window 640x360"), std::string::npos) << log;
    }

    std::size_t at = 0;
    for (const char* line : {"OnVideoPrepareCompleted", "analytics: started", "event af_SKipVideo",
                             "event af_SendMail", "event af_SendMail", "[Log] success",
                             "event af_GotoFans", "ending after 650 frames"}) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in\n" << log;
        at = found + 1;
    }
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    const std::string mail = smtp.message();
    EXPECT_NE(mail.find(std::string("\r\nSubject: ") + edition.subject + "\r\n"), std::string::npos)
        << mail;
    EXPECT_TRUE(mail.ends_with("\r\n\r\nfan@example.com\r\n")) << mail;
    EXPECT_EQ(readText(root / "bin/opened"), std::string(edition.fanPage) + "\n");

    const Picture intro(root / "shots/frame_000150.png");
    const Picture form(root / "shots/frame_000500.png");
    const Picture tip(root / "shots/frame_000550.png");
    const Picture sent(root / "shots/frame_000650.png");
    const Picture background(image(edition.loadingArt));
    ASSERT_TRUE(intro.ok() && form.ok() && tip.ok() && sent.ok() && background.ok());
    // The intro's progress bar: filled at its left end, not yet at its right.
    EXPECT_TRUE(near(intro.at(33, 338), {0xFF, 0xB0, 0x00}));
    EXPECT_FALSE(near(intro.at(600, 338), {0xFF, 0xB0, 0x00}, 80));
    // The form after the 5-second fill, on the edition's own background picture.
    EXPECT_TRUE(showsArt(form, 10, 10, background));
    EXPECT_TRUE(showsArt(form, 630, 20, background));
    EXPECT_TRUE(near(form.at(200, 195), {0xFF, 0xFF, 0xFF}));  // the empty address field
    // The tip rises after the empty send, where the background showed before.
    EXPECT_FALSE(near(form.at(190, 305), {0xFF, 0xF8, 0xE1}, 40));
    EXPECT_TRUE(near(tip.at(190, 305), {0xFF, 0xF8, 0xE1}));
    // After the accepted send the mail part is gone for good.
    EXPECT_FALSE(near(sent.at(200, 195), {0xFF, 0xFF, 0xFF}, 80));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FrontSession,
                         ::testing::Combine(::testing::Values(kThistle, kEmberfolk),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).program) +
                                    (std::get<1>(info.param) ? "InAWindow" : "Headless");
                         });

TEST(FrontWithoutTheFramework, PlaysTheIntroAndReachesTheSignUpForm) {
    // The packaged data of the app, but for settings that switch the framework off.
    TempDir root;
    const std::filesystem::path data(LFRAME_DATA_DIR);
    std::filesystem::create_directories(root / "packaged");
    for (const char* entry : {"SceneList.json", "Scenes", "Images", "Video"})
        std::filesystem::create_directory_symlink(data / entry, root / "packaged" / entry);
    std::string settings = readText(data / "AssetData/FrameSetting.json");
    const std::string on = "\"UseFrame\": true";
    ASSERT_NE(settings.find(on), std::string::npos);
    settings.replace(settings.find(on), on.size(), "\"UseFrame\": false");
    writeText(root / "packaged/AssetData/FrameSetting.json", settings);
    writeText(root / "session.txt", "frame 150 click 587 331   # Skip\n");

    std::vector<std::string> args = headless(root, 500, 640, 360);
    args.insert(args.end(),
                {"--packaged-dir", root.str() + "/packaged", "--input-script",
                 root.str() + "/session.txt", "--screenshot-every", "50", root.str() + "/shots"});
    const ProgramRun run = runToEnd(buildProgram("app/thistle"), args);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(count(run.output, "[Warning] LFrame not Use"), 1u) << run.output;
    // The framework stays idle: no scene logic starts...
    EXPECT_EQ(run.output.find("Scene Intro started"), std::string::npos) << run.output;
    // ...while the front plays on its own.
    std::size_t at = 0;
    for (const char* line : {"OnVideoPrepareCompleted", "analytics: started", "event af_SKipVideo",
                             "ending after 500 frames"}) {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << run.output;
    }
    const Picture intro(root / "shots/frame_000100.png");
    const Picture form(root / "shots/frame_000500.png");
    ASSERT_TRUE(intro.ok() && form.ok());
    EXPECT_TRUE(near(intro.at(33, 338), {0xFF, 0xB0, 0x00}));  // the video is playing
    EXPECT_TRUE(near(form.at(200, 195), {0xFF, 0xFF, 0xFF}));  // the form's address field
}

TEST(FrameworkDemo, TheSwitchThroughTheLoadingSceneDrawsItsBar) {
    TempDir root;
    std::vector<std::string> args = headless(root, 160, 640, 360);
    args.insert(args.end(),
                {"--next-scene", "Lobby", "--screenshot-every", "2", root.str() + "/shots"});
    const ProgramRun run = runToEnd(buildProgram("app/thistle"), args);
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_NE(run.output.find("Arrived at Lobby"), std::string::npos) << run.output;

    // The bar of the loading scene: 320x10 pixels in the middle of the screen, filled from the
    // left in light blue over a dark track.
    const Rgb fill{0x4F, 0xC3, 0xF7};
    const Rgb track{0x2C, 0x33, 0x40};
    int firstPartial = 0;
    int firstFull = 0;
    for (int frame = 2; frame <= 160; frame += 2) {
        char name[32];
        std::snprintf(name, sizeof name, "shots/frame_%06d.png", frame);
        const Picture shot(root / name);
        ASSERT_TRUE(shot.ok()) << name;
        const bool left = near(shot.at(165, 180), fill);
        if (left && near(shot.at(475, 180), track) && firstPartial == 0) firstPartial = frame;
        if (left && near(shot.at(475, 180), fill) && firstFull == 0) firstFull = frame;
    }
    EXPECT_GT(firstPartial, 0) << "the bar never showed part filled";
    EXPECT_GT(firstFull, firstPartial) << "the bar never filled after showing part filled";
    // The front came first: the app starts on its intro.
    const Picture start(root / "shots/frame_000002.png");
    const Picture launch(image(kThistle.launchArt));
    ASSERT_TRUE(start.ok() && launch.ok());
    EXPECT_TRUE(showsArt(start, 100, 100, launch));
}

TEST(FrontOnAPortraitScreen, TheVideoKeepsItsShapeOnBlackAndTheControlsKeepToTheScreen) {
    TempDir root;
    std::vector<std::string> args = headless(root, 240, 640, 900);
    args.insert(args.end(), {"--screenshot", root.str() + "/portrait.png"});
    const ProgramRun run = runToEnd(buildProgram("app/thistle"), args);
    ASSERT_EQ(run.code, 0) << run.output;
    const Picture shot(root / "portrait.png");
    ASSERT_TRUE(shot.ok());
    // 640 pixels wide at 16:9 is 360 high: rows 270 to 629, black above and below.
    for (int x : {100, 320}) {
        for (int y : {10, 140, 262, 645, 780}) EXPECT_TRUE(black(shot.at(x, y))) << x << "," << y;
        for (int y : {278, 320, 450}) EXPECT_FALSE(black(shot.at(x, y))) << x << "," << y;
    }
    // The progress bar runs along the bottom of the screen, filled at its left end; the skip
    // label is in the top right corner, on the black.
    EXPECT_TRUE(near(shot.at(55, 865), {0xFF, 0xB0, 0x00}));
    EXPECT_TRUE(near(shot.at(560, 865), {0x18, 0x18, 0x18}, 8));
    int label = 0;
    for (int y = 25; y < 65; ++y)
        for (int x = 500; x < 620; ++x)
            if (near(shot.at(x, y), {0xFF, 0xFF, 0xFF}, 40)) ++label;
    EXPECT_GT(label, 20);
}

}  // namespace
}  // namespace lframe::test
