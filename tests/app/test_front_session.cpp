// A whole session of the front in each edition's host, headless, from an input script: the
// intro, skip, the sign-up form, a rejected and an accepted address mailed to a real SMTP server,
// the fan page; and what the screen showed on the way, read back from screenshots.
#include <sys/stat.h>

#include <array>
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
    Rgb background;
};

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

// At 640x360 the canvases (made for 1280x720) draw at half size. Input positions are pixels from
// the lower-left corner; screenshot rows count from the top.
constexpr const char* kSession = R"(# the front, from the intro to the fan page
frame 300 click 587 331            # Skip (the intro has played for about two seconds)
frame 660 click 435 165            # Send with nothing typed: the tip
frame 720 click 270 165            # the address field
frame 725 type "fan@example.com"
frame 730 click 435 165            # Send: mailed
frame 760 click 320 103            # the fan page
)";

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
                             "800",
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
                             "event af_GotoFans", "ending after 800 frames"}) {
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

    const Picture intro(root / "shots/frame_000300.png");
    const Picture form(root / "shots/frame_000650.png");
    const Picture tip(root / "shots/frame_000700.png");
    const Picture sent(root / "shots/frame_000800.png");
    ASSERT_TRUE(intro.ok() && form.ok() && tip.ok() && sent.ok());
    // The intro's progress bar: filled at its left end, not yet at its right.
    EXPECT_TRUE(near(intro.at(33, 338), {0xFF, 0xB0, 0x00}));
    EXPECT_FALSE(near(intro.at(600, 338), {0xFF, 0xB0, 0x00}, 80));
    // The form after the 5-second fill, on the edition's own background.
    EXPECT_TRUE(near(form.at(10, 350), edition.background));
    EXPECT_TRUE(near(form.at(10, 10), edition.background));
    EXPECT_TRUE(near(form.at(200, 195), {0xFF, 0xFF, 0xFF}));  // the empty address field
    // The tip rises after the empty send, where the background showed before.
    EXPECT_TRUE(near(form.at(190, 305), edition.background));
    EXPECT_TRUE(near(tip.at(190, 305), {0xFF, 0xF8, 0xE1}));
    // After the accepted send the mail part is gone for good.
    EXPECT_FALSE(near(sent.at(200, 195), {0xFF, 0xFF, 0xFF}, 80));
}

INSTANTIATE_TEST_SUITE_P(
    BothEditions, FrontSession,
    ::testing::Combine(::testing::Values(Edition{"thistle",
                                                 "wrenplay_thistlefolk",
                                                 "https://fans.example.org/thistle",
                                                 {0x5B, 0x2C, 0x6F}},
                                         Edition{"emberfolk",
                                                 "wrenplay_emberfolk",
                                                 "https://fans.example.org/ember",
                                                 {0xA8, 0x32, 0x1A}}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).program) +
               (std::get<1>(info.param) ? "InAWindow" : "Headless");
    });

}  // namespace
}  // namespace lframe::test
