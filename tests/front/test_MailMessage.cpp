// The text of the registration mail: date, subject encoding, line ends and what cannot be sent.
#include "front/MailMessage.h"

#include <chrono>

#include <gtest/gtest.h>

#include "front/SendMailException.h"
#include "support/ScopedEnv.h"

namespace lframe::test {
namespace {

using front::MailMessage;
using front::SendMailException;

// 2024-05-21 06:03:07 UTC, a Tuesday.
const auto kMoment = std::chrono::system_clock::from_time_t(1716271387);

// Repeats by bytes, not characters: the subject test repeats a text of two three-byte characters
// 15 times, which gives 2 * 3 * 15 = 90 bytes.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// POSIX TZ values count hours west of UTC, so their sign is the reverse of the mail offset: CST-8
// gives +0800 and NST3:30 gives -0330. XST11 moves 06:03:07 back 11 hours to 19:03:07 on the day
// before, so weekday and day of the month must come from local time as well.
TEST(MailMessage, TheDateIsLocalTimeWithItsOffsetInEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"UTC0", "Tue, 21 May 2024 06:03:07 +0000"},
        {"CST-8", "Tue, 21 May 2024 14:03:07 +0800"},
        {"NST3:30", "Tue, 21 May 2024 02:33:07 -0330"},
        {"XST11", "Mon, 20 May 2024 19:03:07 -1100"},
    };
    for (const auto& [zone, expected] : cases) {
        const lframe::test::ScopedEnv local("TZ", zone);
        EXPECT_EQ(MailMessage::dateText(kMoment), expected) << zone;
    }
}

TEST(MailMessage, SubjectsOtherThanPrintableAsciiBecomeEncodedWordsThatKeepCharactersWhole) {
    // 45 bytes become 60 base64 characters, and with the 12 of the =?UTF-8?B? and ?= frame a word
    // is 72 long, under the limit of 75 for an encoded word. In the 90-byte row the cut falls
    // after the 15th three-byte character. In the last row 44 bytes plus 4 would make 48, so the
    // first word closes at 44.
    const std::pair<std::string, std::string> cases[] = {
        {"wrenplay_thistlefolk", "wrenplay_thistlefolk"},
        {"报名", "=?UTF-8?B?5oql5ZCN?="},
        // A line break cannot start a header of its own.
        {"a\r\nBcc: x@y.com", "=?UTF-8?B?YQ0KQmNjOiB4QHkuY29t?="},
        // 90 bytes: two words of 45, folded.
        {repeated("注册", 15),
         "=?UTF-8?B?5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo?=\r\n"
         " =?UTF-8?B?5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM5rOo5YaM?="},
        // The four-byte character would cross the 45-byte mark: it starts the next word.
        {std::string(44, 'a') + "😀",
         "=?UTF-8?B?YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWE=?=\r\n "
         "=?UTF-8?B?8J+YgA==?="},
    };
    for (const auto& [subject, expected] : cases)
        EXPECT_EQ(MailMessage::subjectText(subject), expected) << subject;
}

// LF, CR and CRLF each count as one line end, and a body that already ends in one gains no second.
// The 998-byte row is the longest line that passes; its CRLF is not counted.
TEST(MailMessage, EveryLineEndBecomesCrlfAndTheBodyEndsWithOne) {
    const lframe::test::ScopedEnv local("TZ", "UTC0");
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"one", "one\r\n"},
        {"one\n", "one\r\n"},
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {"\n\n", "\r\n\r\n"},
        {std::string(998, 'x'), std::string(998, 'x') + "\r\n"},
    };
    // The comparison is exact, so the order of the headers and the blank line after them are fixed
    // too. The date matches only because TZ is set to UTC0 above.
    const std::string head =
        "Date: Tue, 21 May 2024 06:03:07 +0000\r\nFrom: a@b.com\r\nTo: c@d.com\r\nSubject: s\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; "
        "charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(MailMessage::compose("a@b.com", "c@d.com", "s", body, kMoment), head + expected)
            << body;
}

TEST(MailMessage, ABodyNoEightBitMailCanCarryIsRefused) {
    // 999 bytes is one over the longest line allowed. The second row hides such a line between
    // short ones, so the check has to be made line by line. The third passes its length, 10,
    // because a string built from the bare literal would stop at the NUL.
    for (const std::string& body : {std::string(999, 'x'), "ok\n" + std::string(999, 'y') + "\nok",
                                    std::string("nul\0inside", 10)}) {
        try {
            static_cast<void>(MailMessage::compose("a@b.com", "c@d.com", "s", body, kMoment));
            ADD_FAILURE() << "composed a body of " << body.size() << " bytes";
        } catch (const SendMailException& e) {
            EXPECT_EQ(e.reason(), SendMailException::Reason::Message);
        }
    }
}

TEST(MailMessage, OnlyPlainAddressesAreAccepted) {
    for (const char* good : {"a@b.com", "first.last+tag@mail.example.org"})
        EXPECT_NO_THROW(MailMessage::checkAddress(good, "sender address")) << good;
    // Quoted and non-ASCII local parts are refused as well, although some mail systems take them.
    // The reason is Settings, not Message, because the addresses come from the configuration and
    // not from what the player typed.
    for (const char* bad :
         {"", "plain", "@b.com", "a@", "a@b@c", "a b@c.com", "<a@b.com>", "a@b.com,c@d.com",
          "a@b.com\r\nRCPT TO:<x@y.z>", "\"q\"@b.com", "名@b.com"}) {
        try {
            MailMessage::checkAddress(bad, "sender address");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const SendMailException& e) {
            EXPECT_EQ(e.reason(), SendMailException::Reason::Settings);
            // The error quotes the setting without its line breaks.
            EXPECT_EQ(std::string(e.what()).find_first_of("\r\n"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace lframe::test
