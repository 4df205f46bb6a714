// Reply framing and the passive-mode reply, as tables of what servers send.
#include <gtest/gtest.h>

#include "ftp/FtpReplyParser.h"
#include "tools/LIOException.h"

namespace lframe::test {
namespace {

using lframe::FtpReplyParser;

TEST(FtpReplyParser, FindsTheEndOfTheFirstWholeReply) {
    struct Case {
        const char* text;
        std::size_t length;
    };
    const std::string multi =
        "220-Welcome\r\n 220 padded, not the end\r\n230 another code\r\n220 ready\r\n";
    const Case cases[] = {
        {"220 ready\r\n", 11},
        {"220 ready", 0},        // no line feed yet
        {"220-Welcome\r\n", 0},  // a multi-line reply just begun
        {"220-Welcome\r\n220 ready\r\n", 24},
        {multi.c_str(), multi.size()},        // only the first code followed by a blank ends it
        {"150 opening\r\n226 done\r\n", 13},  // two replies in one piece: the first one only
        {"garbage\r\n220 ready\r\n", 20},     // a line without a code continues until one ends
        {"220 ok\n", 7},                      // a bare line feed ends a line too
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(FtpReplyParser::CompleteReplyLength(text), c.length) << text;
        // The same text arriving a byte at a time: the reply ends exactly where it does whole.
        FtpReplyParser::Scan scan;
        std::size_t found = 0;
        std::size_t at = 0;
        while (found == 0 && at < text.size())
            found = scan.CompleteReplyLength(std::string_view(text).substr(0, ++at));
        EXPECT_EQ(found, c.length) << text;
        if (found != 0) {
            EXPECT_EQ(at, found) << text;
        }
    }
}

TEST(FtpReplyParser, ReplyCodeIsZeroWithoutThreeDigits) {
    EXPECT_EQ(FtpReplyParser::ReplyCode("227 Entering Passive Mode"), 227);
    EXPECT_EQ(FtpReplyParser::ReplyCode("22x oops"), 0);
    EXPECT_EQ(FtpReplyParser::ReplyCode("garbage"), 0);
}

TEST(FtpReplyParser, PasvGivesTheFourNumbersAsAddressAndTheLastTwoAsPort) {
    auto target = FtpReplyParser::ParsePasv("227 Entering Passive Mode (192,0,2,5,19,137)");
    EXPECT_EQ(target.address, "192.0.2.5");
    EXPECT_EQ(target.port, 19 * 256 + 137);
    // Text after the brackets is no part of it.
    EXPECT_EQ(FtpReplyParser::ParsePasv("227 =(127,0,0,1,4,1). ok").port, 1025);
}

TEST(FtpReplyParser, MalformedPasvRepliesFailWithTheReply) {
    const char* replies[] = {
        "227 Entering Passive Mode (192, 0, 2, 5, 19, 137)",  // blanks after the commas
        "227 Entering Passive Mode (192,0,2,5,19,137,1)",     // a seventh number
        "227 Entering Passive Mode (192,0,2,5,19,x)",
        "227 Entering Passive Mode (192,0,,5,19,137)",           // an empty number
        "227 Entering Passive Mode (192,0,2,5,19,99999999999)",  // does not fit
        "227 Entering Passive Mode 192,0,2,5,19,137",            // no brackets
        "227 Entering Passive Mode )192,0,2,5,19,137(",
    };
    for (const char* reply : replies) {
        try {
            (void)FtpReplyParser::ParsePasv(reply);
            ADD_FAILURE() << "accepted " << reply;
        } catch (const lframe::LIOException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Malformed PASV strReply: ") + reply);
        }
    }
}

}  // namespace
}  // namespace lframe::test
