/*
 * Builds a mail as one string: compose() checks both addresses, then writes the headers, an empty
 * line and the body. A subject that is not short printable ASCII becomes base64 encoded words,
 * while the body keeps its bytes and has only its line ends rewritten. A rejected address or body
 * leaves as a SendMailException, so a caller gets a complete message or none. No state is kept
 * between calls.
 */
#include "front/MailMessage.h"

#include <ctime>
#include <string_view>

#include <fmt/format.h>

#include "front/SendMailException.h"

namespace front {
namespace {

// RFC 5322: a line holds at most 998 characters before its CRLF.
constexpr std::size_t kLongestLine = 998;
// Input bytes per encoded word: 45 bytes are 60 base64 characters, 72 with "=?UTF-8?B?" and
// "?=", under the limit of 75 (RFC 2047).
constexpr std::size_t kBytesPerWord = 45;
// "Subject: " plus a plain subject must stay under the line limit.
constexpr std::size_t kLongestPlainSubject = kLongestLine - 9;

// Reads three bytes as one 24-bit number and writes it as four 6-bit digits: "Man" becomes "TWFu".
std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four: 45 bytes need 60 characters, 46 need 64.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left; zero bits fill the last digit and '=' fills the group: "M" gives
    // "TQ==", "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

/// Bytes of the UTF-8 sequence that starts with `lead`; 1 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and everything from 0xF5 up count as one byte,
    // so subjectText() still moves forward on broken UTF-8.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

bool isPrintableAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::string normalisedBody(const std::string& body) {
    std::string out;
    out.reserve(body.size() + body.size() / 32 + 2);
    std::size_t lineLength = 0;
    auto endLine = [&] {
        out += "\r\n";
        lineLength = 0;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\r') {
            // Skips the LF of a CRLF pair, so that "a\r\nb" gets one line end, not two.
            if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
            endLine();
            continue;
        }
        if (c == '\n') {
            endLine();
            continue;
        }
        if (c == '\0')
            throw SendMailException(SendMailException::Reason::Message,
                                    "the mail text holds a NUL character");
        // Counts bytes, not characters: a three-byte character adds 3. The 998th byte passes, the
        // 999th throws.
        if (++lineLength > kLongestLine)
            throw SendMailException(SendMailException::Reason::Message,
                                    "a line of the mail text is longer than 998 bytes");
        out += c;
    }
    // lineLength is 0 right after a line end, so a body that ends with one gets no second. An
    // empty body stays empty.
    if (!out.empty() && lineLength != 0) out += "\r\n";
    return out;
}

}  // namespace

std::string MailMessage::printable(const std::string& text) {
    std::string out;
    // Unsigned, so that a byte such as 0xC3 is written as \xC3 and not as a negative number.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
            out += fmt::format("\\x{:02X}", c);
    }
    return out;
}

std::string MailMessage::dateText(std::chrono::system_clock::time_point time) {
    // Fixed names, because the header must be English whatever the program's locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC. The sign is split off before dividing into hours and
    // minutes: -12600 becomes -210 minutes and is written as -0330.
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    return fmt::format("{}, {} {} {:04} {:02}:{:02}:{:02} {}{:02}{:02}", kDays[local.tm_wday % 7],
                       local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900,
                       local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60, offset % 60);
}

std::string MailMessage::subjectText(const std::string& subject) {
    // Plain text over 989 characters is encoded too, because encoded words can be folded over
    // several lines.
    if (isPrintableAscii(subject) && subject.size() <= kLongestPlainSubject) return subject;
    std::string out;
    std::size_t start = 0;
    while (start < subject.size()) {
        std::size_t end = start;
        while (end < subject.size()) {
            std::size_t next = end + sequenceLength(static_cast<unsigned char>(subject[end]));
            // A character cut off at the end of the text would otherwise reach past it.
            if (next > subject.size()) next = subject.size();
            // Ends the word before the character that would pass 45 bytes; with three-byte
            // characters a word holds 15. The test end > start lets each word take at least one
            // character, so the outer loop ends.
            if (next - start > kBytesPerWord && end > start) break;
            end = next;
        }
        // A CRLF followed by a space continues the header; mail readers drop this gap between
        // neighbouring encoded words.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(std::string_view(subject).substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

void MailMessage::checkAddress(const std::string& address, const char* what) {
    // Throws on every call, so a failed check ends the function and later checks can rely on
    // earlier ones.
    auto fail = [&](const char* why) {
        throw SendMailException(
            SendMailException::Reason::Settings,
            std::string("the ") + what + " \"" + printable(address) + "\" " + why);
    };
    if (address.empty()) fail("is empty");
    if (address.size() > 254) fail("is longer than an address can be");
    for (unsigned char c : address) {
        // Refusing control characters also keeps line ends out, which would otherwise start a new
        // header in From or To.
        if (c <= 0x20 || c >= 0x7F ||
            std::string_view("<>()[]\\,;:\"").find(static_cast<char>(c)) != std::string_view::npos)
            fail("holds a character no plain ASCII address holds");
    }
    auto at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos)
        fail("is not one local@domain address");
}

std::string MailMessage::compose(const std::string& from, const std::string& to,
                                 const std::string& subject, const std::string& body,
                                 std::chrono::system_clock::time_point date) {
    // Both checks come first, since the addresses go into the headers unchanged.
    checkAddress(from, "sender address");
    checkAddress(to, "recipient address");
    std::string message;
    message += "Date: " + dateText(date) + "\r\n";
    message += "From: " + from + "\r\n";
    message += "To: " + to + "\r\n";
    message += "Subject: " + subjectText(subject) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: text/plain; charset=utf-8\r\n";
    message += "Content-Transfer-Encoding: 8bit\r\n";
    message += "\r\n";
    message += normalisedBody(body);
    return message;
}

}  // namespace front
