// The error a registration mail that was not sent reaches its caller with.
#pragma once

#include <stdexcept>
#include <string>

namespace front {

/// Thrown by SendMail when the mail was not accepted. what() says why in words (never with the
/// password); reason() sorts the failure for code that reacts to it.
class SendMailException : public std::runtime_error {
public:
    enum class Reason {
        Settings,    ///< a mail setting is missing or malformed; nothing was sent
        Message,     ///< the mail cannot be written as a valid message; nothing was sent
        Connection,  ///< the server could not be reached, or the connection broke
        Tls,         ///< no STARTTLS offered, or the server's certificate was refused
        Login,       ///< the server refused the sender address and password, or offered no login
        Timeout,     ///< the server did not answer within the configured time
        Refused,     ///< the server refused the sender, the recipient or the message
    };

    SendMailException(Reason reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}

    [[nodiscard]] Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

}  // namespace front
