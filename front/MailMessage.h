// The exact text of the registration mail, as it goes to the SMTP server.
#pragma once

#include <chrono>
#include <string>

namespace front {

/// Writes one plain-text mail. The message is, with CRLF after every line:
///
///     Date: Tue, 21 May 2024 14:03:07 +0800
///     From: sender@example.org
///     To: makers@example.org
///     Subject: wrenplay_thistlefolk
///     MIME-Version: 1.0
///     Content-Type: text/plain; charset=utf-8
///     Content-Transfer-Encoding: 8bit
///
///     <body>
///
/// - Date: the local time of sending with its offset from UTC, in English (RFC 5322).
/// - From and To: the bare addresses, without display names.
/// - Subject: as given when it is printable ASCII; otherwise (Chinese text, control characters)
///   it is written as RFC 2047 encoded words, "=?UTF-8?B?...?=", folded over lines of their own
///   without splitting a character, so any subject arrives intact and cannot add header lines.
/// - Body: the text exactly as typed, UTF-8, except that every line end (LF, CR or CRLF) is
///   written as CRLF and a body that does not end with one gets one. SMTP's dot-stuffing is the
///   mail client's job, not part of this text.
///
/// Nothing else is added: no Message-ID (the submission server adds one), no other headers.
///
/// Throws SendMailException (Reason::Message) for a body line longer than 998 bytes or a body
/// holding a NUL byte, which no 8bit mail may carry, and (Reason::Settings) for an address that
/// is not a plain "local@domain" address in ASCII.
class MailMessage {
public:
    [[nodiscard]] static std::string compose(const std::string& from, const std::string& to,
                                             const std::string& subject, const std::string& body,
                                             std::chrono::system_clock::time_point date);

    /// The "Date" header's value for `time` in the local time zone.
    [[nodiscard]] static std::string dateText(std::chrono::system_clock::time_point time);
    /// The "Subject" header's value.
    [[nodiscard]] static std::string subjectText(const std::string& subject);
    /// Throws SendMailException (Reason::Settings) unless `address` is one plain address:
    /// local@domain, printable ASCII without spaces, brackets, quotes, commas or semicolons.
    static void checkAddress(const std::string& address, const char* what);
    /// `text` with control characters and bytes beyond ASCII written as \xNN: how error
    /// messages quote a setting.
    [[nodiscard]] static std::string printable(const std::string& text);
};

}  // namespace front
