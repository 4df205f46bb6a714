// The registration mail: one plain-text mail to the makers over SMTP with STARTTLS.
#pragma once

#include <string>

namespace front {

/// Sends the sign-up mail. The send is synchronous: it returns once the server has accepted
/// the mail, or throws SendMailException once it is clear it will not (a refused connection,
/// certificate, login or message, or the time-outs of MailSettings running out: 10 seconds to
/// connect and log in, 30 for the whole exchange, unless configured otherwise). Every wait for
/// the server is bounded by the whole limit, the answer to the end of the message included; a
/// failed exchange drops its connection at once instead of waiting for the answer to a QUIT.
///
/// The connection (libcurl's SMTP client):
/// - plain SMTP to MailSettings::port (25 unless configured), upgraded with STARTTLS before
///   anything else is sent: a server that does not offer STARTTLS fails the send, and the login
///   is never sent in the clear;
/// - the server's certificate is checked against the system's trusted roots (or the configured
///   CA file) and the server's host name;
/// - login with the sender address as user name and the password (any SASL mechanism the
///   server offers that libcurl knows: PLAIN, LOGIN, CRAM-MD5...); a server that offers no
///   authentication after STARTTLS fails the send (Reason::Login, "the server offered no
///   authentication") before the mail is sent;
/// - envelope sender = the sender address, one recipient = the recipient address;
/// - the message is MailMessage::compose's.
/// "success" is logged (info) only after the server accepted the message. The password never
/// reaches the log or an error text.
///
/// \code
///   try {
///       front::SendMail::StartSend(front::Util::Instance().GetEmailTitle(), typedText);
///       markSent();
///   } catch (const front::SendMailException& e) {
///       engine::Log::error("registration mail not sent: {0}", e.what());
///   }
/// \endcode
class SendMail {
public:
    /// Sends subject `key` and body `content` with the configured mail settings
    /// (FrontSettings::current().mail). A missing server, sender, recipient or password throws
    /// SendMailException (Reason::Settings) before anything is sent.
    static void StartSend(const std::string& key, const std::string& content);

    /// Sends one mail through server `smtp` (a host name or an IP address), from `from` with
    /// password `pwd`, to `to`. The port, CA file and time-outs come from the mail settings.
    /// Returns true once the server accepted the mail; every failure throws instead.
    static bool SendMailEx(const std::string& smtp, const std::string& from, const std::string& pwd,
                           const std::string& to, const std::string& title,
                           const std::string& body);
};

}  // namespace front
