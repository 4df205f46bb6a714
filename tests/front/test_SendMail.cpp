// The registration mail against a real SMTP server (aiosmtpd) on loopback.
#include "front/SendMail.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <regex>

#include <gtest/gtest.h>

#include "SmtpTestServer.h"
#include "TestPki.h"
#include "front/FrontSettings.h"
#include "front/SendMailException.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using front::SendMailException;
using Reason = SendMailException::Reason;

// The test server and the mail settings are both given these values; the login works only while
// the two sides agree.
constexpr const char* kSender = "sender@mail.test";
constexpr const char* kRecipient = "makers@mail.test";
constexpr const char* kPassword = "abcdefghijklmnop";

class SendMailTest : public EngineFixture {
protected:
    SendMailTest() : pki_(root_ / "pki") {
        ca_ = pki_.makeCa("LFrame Test CA");
        server_ = pki_.issue(ca_, "loopback", "IP:127.0.0.1");
    }

    /// Mail settings that reach `port` on 127.0.0.1 and trust the test CA.
    void configure(int port) {
        // Starts from default settings and replaces the current ones as a whole, so nothing from
        // an earlier call stays behind. The two limits are copied from the members here: a test
        // that changes them must do so before calling this.
        front::FrontSettings settings;
        settings.mail.server = "127.0.0.1";
        settings.mail.port = port;
        settings.mail.sender = kSender;
        settings.mail.recipient = kRecipient;
        settings.mail.password = kPassword;
        settings.mail.caFile = ca_.certificate;
        settings.mail.connectTimeoutSeconds = connectTimeout_;
        settings.mail.timeoutSeconds = timeout_;
        front::FrontSettings::configure(settings);
    }

    /// The failure of sending through `port` with `password`, or nullopt when the mail went.
    std::optional<SendMailException> failureOf(int port, const std::string& password) {
        // The settings keep the right password while the call gets `password`, so the
        // wrong-password case shows that the argument is what the login uses. The port is not an
        // argument of SendMailEx and reaches it through the settings. Only SendMailException
        // becomes a result; another exception type would leave the helper and fail the test.
        configure(port);
        try {
            front::SendMail::SendMailEx("127.0.0.1", kSender, password, kRecipient,
                                        "wrenplay_thistlefolk", "a@b.com");
        } catch (const SendMailException& e) {
            return e;
        }
        return std::nullopt;
    }

    TestPki pki_;
    TestPki::Pair ca_;
    TestPki::Pair server_;
    // Seconds. Roomy defaults, so that a slow machine does not turn another failure into a
    // timeout; the timeout tests lower them.
    double connectTimeout_ = 10;
    double timeout_ = 30;
};

// Goes through StartSend, which takes server, addresses and password from the settings, where the
// failure tests below pass them to SendMailEx themselves.
TEST_F(SendMailTest, TheServerReceivesTheMessageByteForByteAfterStartTlsAndLogin) {
    SmtpTestServer smtp(kSender, kPassword, server_);
    configure(smtp.port());
    // Chinese text, every kind of line end, and a line that starts with a dot (which SMTP must
    // stuff on the way and the server unstuff).
    const std::string typed = "报名 wren@example.com\n.hidden line\r\nthird\rlast";

    front::SendMail::StartSend("wrenplay_thistlefolk", typed);

    // Kept in a named string because the match results point into it and are read again below.
    std::string received = smtp.message();
    std::smatch date;
    // The date is the one part that differs from run to run. The pattern checks its form and
    // captures the text between the header name and the line end, which then goes into the
    // expected message. The assertion must stop the test on a mismatch, as date[1] would hold
    // nothing useful.
    ASSERT_TRUE(
        std::regex_search(received, date,
                          std::regex("^Date: ((Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{1,2} "
                                     "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4} "
                                     "[0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4})\r\n")))
        << received;
    // The LF, CRLF and CR in the typed text all arrive as CRLF, one more is added after the last
    // line, and the leading dot arrives once, neither doubled nor lost.
    EXPECT_EQ(received, "Date: " + date[1].str() +
                            "\r\n"
                            "From: sender@mail.test\r\n"
                            "To: makers@mail.test\r\n"
                            "Subject: wrenplay_thistlefolk\r\n"
                            "MIME-Version: 1.0\r\n"
                            "Content-Type: text/plain; charset=utf-8\r\n"
                            "Content-Transfer-Encoding: 8bit\r\n"
                            "\r\n"
                            "报名 wren@example.com\r\n"
                            ".hidden line\r\n"
                            "third\r\n"
                            "last\r\n");
    // The envelope is what the server delivers by, whatever the headers say, so it is checked
    // apart from them: one sender and one recipient.
    EXPECT_EQ(smtp.envelope(), "MAIL sender@mail.test\nRCPT makers@mail.test\n");
    // The log notes whether the connection was encrypted when the login came, so tls=yes proves
    // that the password was not sent before STARTTLS.
    EXPECT_EQ(smtp.authLog(), "sender@mail.test tls=yes ok=yes\n");
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "success"));
}

TEST_F(SendMailTest, ARefusedServerFailsTheSendAndNothingIsDelivered) {
    // The configured CA file holds only the first CA. A certificate from this one carries the
    // right address, so the unknown issuer is the only ground left for refusing it.
    auto otherCa = pki_.makeCa("Unknown CA");
    // The members with defaults stand last so that rows without a server fault can leave them out.
    struct Case {
        const char* what;
        std::optional<TestPki::Pair> certificate;  // none: the server offers no STARTTLS
        std::string password;
        Reason reason;
        const char* authLog;  // what the server saw of the login
        SmtpServerFaults faults{};
        const char* says = "";  // a part of the failure's text
        double timeout = 30;    // the whole exchange's limit
    };
    // Each row spoils one thing and leaves the rest valid, so the reason it expects has a single
    // cause. In the last row the login is logged as successful, which places the timeout after it:
    // the server holds its answer for 60 seconds and the limit is 1.
    const Case cases[] = {
        {"no STARTTLS offered", std::nullopt, kPassword, Reason::Tls, ""},
        {"certificate from a CA nobody trusts", pki_.issue(otherCa, "untrusted", "IP:127.0.0.1"),
         kPassword, Reason::Tls, ""},
        {"certificate for another host", pki_.issue(ca_, "elsewhere", "DNS:mail.example.org"),
         kPassword, Reason::Tls, ""},
        {"wrong password", server_, "wrongwrongwrong!", Reason::Login,
         "sender@mail.test tls=yes ok=no\n"},
        // The server would take the mail without a login: the settings give one, so it is not sent.
        {"no authentication offered",
         server_,
         kPassword,
         Reason::Login,
         "",
         {.offerNoAuth = true},
         "the server offered no authentication"},
        // Far longer than the limit: the send must end at the limit, not when the server answers.
        {"no answer to the end of the message",
         server_,
         kPassword,
         Reason::Timeout,
         "sender@mail.test tls=yes ok=yes\n",
         {.holdDataSeconds = 60},
         "",
         1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row is judged by its own log lines only.
        log_.clear();
        // A new server for each row, since certificate and faults are given when it is built and
        // its records must start empty.
        SmtpTestServer smtp(kSender, kPassword, c.certificate, c.faults);
        // Must come before failureOf(), which copies the limit into the settings.
        timeout_ = c.timeout;
        auto failure = failureOf(smtp.port(), c.password);
        // Stops the test here, because the lines below read the exception inside the optional.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->reason(), c.reason) << failure->what();
        EXPECT_NE(std::string(failure->what()).find(c.says), std::string::npos) << failure->what();
        // The failure text may be logged or shown, so it must not contain the password, not even a
        // wrong one.
        EXPECT_EQ(std::string(failure->what()).find(c.password), std::string::npos)
            << failure->what();
        // Tells how far the exchange got: a wrong password is logged with ok=no, while the timeout
        // row has ok=yes and fails later.
        EXPECT_EQ(smtp.authLog(), c.authLog);
        EXPECT_EQ(smtp.message(), "");
        EXPECT_FALSE(log_.contains(engine::LogType::Log, "success"));
    }
}

TEST_F(SendMailTest, AServerThatNeverAnswersEndsTheSendAtTheConfiguredTimeOut) {
    // A socket that listens but never accepts: the kernel completes the connection, and the
    // greeting never comes.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one at bind; getsockname then writes it back
    // into this structure for the client to use.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Far below the fixture's 10 and 30 seconds, so the test ends quickly. Both are set before
    // failureOf() copies them into the settings.
    connectTimeout_ = 0.3;
    timeout_ = 0.5;

    // sin_port is in network byte order, while the settings take the port as a plain number.
    auto failure = failureOf(ntohs(address.sin_port), kPassword);
    ::close(listener);

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason(), Reason::Timeout) << failure->what();
    EXPECT_FALSE(log_.contains(engine::LogType::Log, "success"));
}

TEST_F(SendMailTest, AMissingOrMalformedSettingFailsBeforeAnythingIsSent) {
    // A working server that would accept the mail. If a bad setting slipped through, the attempt
    // would show in its login log or as a delivered message.
    SmtpTestServer smtp(kSender, kPassword, server_);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(front::MailSettings&);
        const char* fragment;
    };
    // Each row breaks one setting, and the fragment ties the failure to that setting; the reason
    // alone is Settings for them all and could not tell them apart. The row with a line break
    // guards the header block: written out as it stands, the recipient would add a Bcc line.
    const Case cases[] = {
        {"no server", [](front::MailSettings& m) { m.server.clear(); }, "no mail-server setting"},
        {"no sender", [](front::MailSettings& m) { m.sender.clear(); }, "no mail-sender setting"},
        {"no recipient", [](front::MailSettings& m) { m.recipient.clear(); },
         "no mail-recipient setting"},
        {"no password", [](front::MailSettings& m) { m.password.clear(); },
         "no mail password setting"},
        {"server with a path", [](front::MailSettings& m) { m.server = "127.0.0.1/x"; },
         "is not a host name"},
        {"recipient with a second header",
         [](front::MailSettings& m) { m.recipient = "a@b.com\r\nBcc: c@d.com"; },
         "holds a character"},
        {"two recipients", [](front::MailSettings& m) { m.recipient = "a@b.com,c@d.com"; },
         "holds a character"},
        {"recipient with two at-signs", [](front::MailSettings& m) { m.recipient = "a@b@d.com"; },
         "not one local@domain"},
        {"sender without a domain", [](front::MailSettings& m) { m.sender = "sender"; },
         "not one local@domain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores valid settings first, so the change made by the row before does not carry over.
        // The change is then made on a copy, which takes effect only when it is configured again.
        configure(smtp.port());
        auto settings = front::FrontSettings::current();
        c.change(settings.mail);
        front::FrontSettings::configure(settings);
        try {
            front::SendMail::StartSend("wrenplay_thistlefolk", "a@b.com");
            ADD_FAILURE() << "sent";
        } catch (const SendMailException& e) {
            EXPECT_EQ(e.reason(), Reason::Settings);
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // One server serves all the rows, so checking once after the loop covers each of them: no
    // login was tried and no mail arrived.
    EXPECT_EQ(smtp.authLog(), "");
    EXPECT_EQ(smtp.message(), "");
}

}  // namespace
}  // namespace lframe::test
