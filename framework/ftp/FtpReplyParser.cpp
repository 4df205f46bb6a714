// FtpReplyParser: reply framing and the passive-mode reply.
#include "ftp/FtpReplyParser.h"

#include <array>
#include <charconv>

#include "tools/LIOException.h"

namespace lframe {
namespace {

// Finds where an FTP reply ends in received text, reads its three-digit code, and turns a
// passive-mode reply into an address and port. The scan keeps its position and the opening code
// between calls, so a caller passes the same growing text until the length is no longer 0. Framing
// and code reading report failure as 0, while a bad passive reply throws with the reply in the
// message.
bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

bool StartsWithCode(std::string_view line) noexcept {
    return line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
}

bool EndsReply(std::string_view line) noexcept {
    return line.size() >= 4 && line[3] == ' ';
}

[[noreturn]] void Malformed(const std::string& reply) {
    throw LIOException("Malformed PASV strReply: " + reply, "");
}

}  // namespace

std::size_t FtpReplyParser::CompleteReplyLength(std::string_view text) noexcept {
    // A fresh Scan starts at offset 0, so this form judges the whole text anew on each call.
    return Scan().CompleteReplyLength(text);
}

std::size_t FtpReplyParser::Scan::CompleteReplyLength(std::string_view text) noexcept {
    for (;;) {
        const std::size_t end = text.find('\n', _searchFrom);
        if (end == std::string_view::npos) {
            // No further line feed has arrived, so the next call searches only the appended bytes.
            // _lineStart stays put because the unfinished line began there.
            _searchFrom = text.size();
            return 0;
        }
        std::string_view line = text.substr(_lineStart, end - _lineStart);
        _lineStart = _searchFrom = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const bool first = _first;
        _first = false;
        // Only the opening line can start a multi-line reply. After "230-Hi", a line "220 x" is
        // passed over and "230 Done" ends the reply.
        if (first && StartsWithCode(line) && line.size() >= 4 && line[3] == '-') {
            _multiLine = true;
            line.copy(_code, 3);
        } else if (!_multiLine) {
            if (EndsReply(line)) return end + 1;
        } else if (EndsReply(line) && line.substr(0, 3) == std::string_view(_code, 3)) {
            return end + 1;
        }
    }
}

int FtpReplyParser::ReplyCode(std::string_view line) noexcept {
    if (!StartsWithCode(line)) return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

FtpReplyParser::PasvTarget FtpReplyParser::ParsePasv(const std::string& reply) {
    const std::size_t open = reply.find('(');
    const std::size_t close = reply.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) Malformed(reply);
    const std::string_view inner = std::string_view(reply).substr(open + 1, close - open - 1);

    std::array<int, 6> numbers{};
    std::size_t count = 0;
    std::size_t numberStart = 0;
    // The loop goes one step past the last character so that the end closes the final number;
    // empty brackets therefore reach the check for missing digits and throw.
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i < inner.size() && IsDigit(inner[i])) continue;
        if (i < inner.size() && inner[i] != ',') Malformed(reply);
        // A ',' or the end closes the number collected since numberStart.
        const std::string_view digits = inner.substr(numberStart, i - numberStart);
        int value = 0;
        auto [next, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Rejects "1,,2" (no digits), a value too large for int, and a seventh number before it
        // could be written past the array.
        if (digits.empty() || error != std::errc() || next != digits.data() + digits.size() ||
            count == numbers.size())
            Malformed(reply);
        numbers[count++] = value;
        numberStart = i + 1;
    }
    PasvTarget target;
    target.address = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                     std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
    // Computed wide: the numbers are not range-checked, and a port out of range fails the connect.
    const long long port = static_cast<long long>(numbers[4]) * 256 + numbers[5];
    // Larger values collapse to 65536 so that the cast to int cannot overflow; 255,255 gives
    // exactly 65535 and is kept.
    target.port = port > 65535 ? 65536 : static_cast<int>(port);
    return target;
}

}  // namespace lframe
