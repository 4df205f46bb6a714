// The loading and sign-up screen: backgrounds, the 5-second fill, the form, the address test, the
// registration mail and the fan page.
#include <gtest/gtest.h>

#include "LoadingScreenFixture.h"
#include "SmtpTestServer.h"
#include "TestPki.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "front/FrontSettings.h"

namespace lframe::test {
namespace {

using TLoadingTest = LoadingScreenFixture;

// The counterpart of the emberfolk test, which expects the two backgrounds the other way round.
TEST_F(TLoadingTest, TheThistleEditionShowsOnlyItsBackground) {
    load();
    EXPECT_TRUE(shown("Thistles"));
    EXPECT_FALSE(shown("Ember"));
}

// The fill takes 20 steps of 0.25 s, 5 seconds in all, split here into 10, 9 and 1 to look at the
// screen on both sides of the end. The starting step comes before them and adds nothing to the
// bar, but it does turn the rotating part, hence 21 frames below.
TEST_F(TLoadingTest, TheFormReplacesTheBarWhenTheFiveSecondFillCompletes) {
    load();
    step(0.25);  // the screen starts: bar at 0, form hidden
    EXPECT_TRUE(shown("Bar"));
    EXPECT_FALSE(shown("Form"));
    auto& bar = *part("Bar").getComponent<engine::Image>();
    step(0.25, 10);
    EXPECT_GT(bar.fillAmount(), 0.0f);
    EXPECT_LT(bar.fillAmount(), 1.0f);
    step(0.25, 9);  // 4.75 s into the fill
    EXPECT_FALSE(shown("Form"));
    step(0.25);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_TRUE(shown("Form"));
    EXPECT_TRUE(shown("Form/MailRoot"));
    // 90 * 0.25 * 21 = 472.5 degrees, and the angle is read back within one turn: 472.5 - 360 =
    // 112.5.
    EXPECT_FALSE(shown("Bar"));
    // 90 degrees a second, over the 21 frames of a quarter second since the start
    EXPECT_NEAR(part("Rot").transform().localEulerAngles().z, 90.0f * 0.25f * 21 - 360.0f, 1e-3f);
}

TEST_F(TLoadingTest, ALaunchAfterASentAddressShowsTheFormWithoutTheMailPart) {
    // Has to be stored before the screen is built and shown, as this key is what decides whether
    // the mail part appears.
    engine::PlayerPrefs::setInt("SendEmail", 1);
    showForm();
    for (const auto& m : log_.messages()) std::cerr << m.text << "\n";
    EXPECT_TRUE(shown("Form"));
    EXPECT_FALSE(shown("Form/MailRoot"));
}

TEST_F(TLoadingTest, TextWithoutAnAcceptedEndingShowsTheTipAndSendsNothing) {
    showForm();
    // Nothing is configured for the mail: a text that got through would fail to send, loudly.
    for (const char* text : {"me@example.org", "ME@EXAMPLE.COM", "", "me@example"}) {
        SCOPED_TRACE(text);
        // The press before has left the tip showing; without this reset the later texts would pass
        // without raising it themselves.
        tip().isShow = false;
        field().setText(text);
        button("Form/MailRoot/Send").press();
        EXPECT_TRUE(tip().isShow);
        EXPECT_TRUE(shown("Form/MailRoot"));
    }
    // The event is reported on every press, before or regardless of the test of the text, so four
    // refused texts give four events.
    EXPECT_EQ(analytics_->events, std::vector<std::string>(4, "af_SendMail"));
    EXPECT_TRUE(analytics_->timed);
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("SendEmail"));
    EXPECT_TRUE(log_.texts(engine::LogType::Error).empty());
}

// The endings are searched for as they stand, dot and case included, and not only at the end:
// my.company passes through .com, and x.sg.org through the .sg in its middle. The bare word com
// lacks the dot, and upper case does not match.
TEST_F(TLoadingTest, AnEndingAnywhereInTheTextIsAccepted) {
    load();
    // isAccepted() is called directly, so one frame is enough and the fill need not run.
    step();
    for (const char* text : {"me@example.com", "my.company", "a.de", "x.sg.org", "用户@例子.cn"}) {
        EXPECT_TRUE(loading().isAccepted(text)) << text;
    }
    for (const char* text : {"me@example.org", "ME@EXAMPLE.COM", "", "com", "me@example.co"})
        EXPECT_FALSE(loading().isAccepted(text)) << text;
}

TEST_F(TLoadingTest, AFailedSendKeepsTheMailPartAndStoresNothing) {
    showForm();
    field().setText("me@example.com");
    button("Form/MailRoot/Send").press();  // no mail server is configured
    // The key may be written only after the mail has gone. Stored earlier, it would hide the mail
    // part at the next launch although no address had arrived.
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("SendEmail"));
    EXPECT_TRUE(shown("Form/MailRoot"));
    // The tip is for text that was refused; a failed send is reported as an error in the log
    // instead.
    EXPECT_FALSE(tip().isShow);
    const auto errors = log_.texts(engine::LogType::Error);
    // Stops the test unless there is exactly one error, as the next line reads the first.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mail-server"), std::string::npos) << errors[0];
}

TEST_F(TLoadingTest, AnAcceptedAddressIsMailedWithTheEditionsSubjectAndRemembered) {
    TestPki pki(root_ / "pki");
    const TestPki::Pair ca = pki.makeCa("LFrame Test CA");
    SmtpTestServer smtp("sender@mail.test", "abcdefghijklmnop",
                        pki.issue(ca, "loopback", "IP:127.0.0.1"));
    front::FrontSettings settings;
    settings.mail = {.server = "127.0.0.1",
                     .port = smtp.port(),
                     .sender = "sender@mail.test",
                     .recipient = "makers@mail.test",
                     .password = "abcdefghijklmnop",
                     .caFile = ca.certificate};
    front::FrontSettings::configure(settings);
    showForm();
    field().setText("玩家 me@example.com");
    button("Form/MailRoot/Send").press();

    const std::string message = smtp.message();
    EXPECT_NE(message.find("\r\nSubject: wrenplay_thistlefolk\r\n"), std::string::npos) << message;
    // The blank line before the text marks the end of the headers, so the body is the typed text
    // alone with a line end added.
    EXPECT_TRUE(message.ends_with("\r\n\r\n玩家 me@example.com\r\n")) << message;
    EXPECT_FALSE(shown("Form/MailRoot"));
    engine::PlayerPrefs::unload();  // read back from the file
    EXPECT_EQ(engine::PlayerPrefs::getInt("SendEmail"), 1);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "success"));
}

TEST_F(TLoadingTest, TheFanButtonReportsAndOpensTheEditionsPage) {
    showForm();
    button("Form/Fans").press();  // no address configured: a warning, nothing opened
    // Nothing is opened, yet the press is still reported, which is why two events are expected at
    // the end.
    EXPECT_TRUE(engine::Application::openedURLs().empty());
    EXPECT_TRUE(log_.contains(engine::LogType::Warning,
                              "no fan page address is configured for the thistle edition"));

    front::FrontSettings settings;
    settings.fansUrlThistle = "https://fans.example.org/thistle";
    settings.fansUrlEmberfolk = "https://fans.example.org/ember";
    // Configured while the screen is already open and without loading it again: the second press
    // works only if the address is looked up at that moment.
    front::FrontSettings::configure(settings);
    button("Form/Fans").press();
    EXPECT_EQ(engine::Application::openedURLs(),
              std::vector<std::string>{"https://fans.example.org/thistle"});
    EXPECT_EQ(analytics_->events, std::vector<std::string>(2, "af_GotoFans"));
}

}  // namespace
}  // namespace lframe::test
