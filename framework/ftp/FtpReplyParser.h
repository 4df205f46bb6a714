// FtpReplyParser: reading FTP server replies: where one reply ends in the received text, its
// code, and the data port of a passive-mode reply.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lframe {

/// The text rules of replies on an FTP control connection (RFC 959).
///
/// A reply is one line "ddd text", or several lines: a first line "ddd-text", any lines, and a
/// last line "ddd text" with the same code. A line that starts neither way continues the reply
/// until a line whose fourth character is a blank.
///
/// \code
///   std::size_t n = lframe::FtpReplyParser::CompleteReplyLength(received);  // 0: read more
///   auto target = lframe::FtpReplyParser::ParsePasv("227 Entering Passive Mode
///   (192,0,2,5,19,137)");
///   // target.address == "192.0.2.5", target.port == 5001
/// \endcode
class FtpReplyParser {
public:
    /// The length of the first complete reply at the start of `text`, through the line feed of
    /// its last line; 0 when the text does not hold a complete reply yet.
    [[nodiscard]] static std::size_t CompleteReplyLength(std::string_view text) noexcept;

    /// CompleteReplyLength for a text that grows at its end while a reply arrives: each call
    /// looks only at the bytes added since the last one, so reading a long reply in pieces costs
    /// as much as reading it whole. One scan per reply; the text must keep its start.
    class Scan {
    public:
        [[nodiscard]] std::size_t CompleteReplyLength(std::string_view text) noexcept;

    private:
        std::size_t _lineStart = 0;   // the first line not yet judged
        std::size_t _searchFrom = 0;  // where the search for its line feed goes on
        bool _first = true;
        bool _multiLine = false;
        char _code[3] = {};  // of a multi-line reply
    };

    /// The number of the line's first three characters; 0 when they are not three digits.
    [[nodiscard]] static int ReplyCode(std::string_view line) noexcept;

    struct PasvTarget {
        std::string address;  ///< the first four numbers joined by '.'
        int port = 0;         ///< fifth * 256 + sixth
    };

    /// The numbers between the first '(' and the first ')' of a 227 reply, read as digits
    /// separated by ','. Anything else between them (a blank too), a number that does not parse,
    /// a seventh number or missing brackets throw LIOException "Malformed PASV strReply: "
    /// followed by the reply. Numbers left out count as 0.
    [[nodiscard]] static PasvTarget ParsePasv(const std::string& reply);
};

}  // namespace lframe
