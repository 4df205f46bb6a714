#include "front/SendMail.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/log/Log.h"
// libcurl as the engine loads it, on the first transfer: a host that sends no mail never maps it.
#include "engine/net/detail/Curl.h"
#include "engine/net/detail/TransferHandle.h"
#include "front/FrontSettings.h"
#include "front/MailMessage.h"
#include "front/SendMailException.h"

namespace front {
namespace {

using engine::detail::Curl;
using engine::detail::CurlListDeleter;
using engine::detail::TransferHandle;
using Reason = SendMailException::Reason;

/// What one exchange watches while libcurl runs it.
struct Exchange {
    const std::string* text;
    std::size_t sent = 0;

    // The server's replies, line by line. The second "220" reply answers STARTTLS; the "250"
    // reply after it is the EHLO reply over TLS, which must name an AUTH mechanism.
    int readyReplies = 0;
    bool checkedLogin = false;
    bool offersAuth = false;
    bool noAuth = false;  // the exchange was ended before the mail: the server offers no login
};

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    std::size_t n = std::min(size * count, exchange.text->size() - exchange.sent);
    std::memcpy(buffer, exchange.text->data() + exchange.sent, n);
    exchange.sent += n;
    return n;
}

bool namesAuth(std::string_view text) {
    if (text.size() < 4 || (text.size() > 4 && text[4] != ' ' && text[4] != '=')) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != "AUTH"[i]) return false;
    return true;
}

// libcurl hands every reply line of the server to the header callback. Without AUTH in the EHLO
// reply after STARTTLS it would go on to send the mail without logging in.
std::size_t onReplyLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (exchange.checkedLogin || line.size() < 4) return n;
    const std::string_view code = line.substr(0, 3);
    const bool last = line[3] == ' ';
    if (code == "220" && last) {
        ++exchange.readyReplies;
    } else if (code == "250" && exchange.readyReplies >= 2) {
        if (namesAuth(line.substr(4))) exchange.offersAuth = true;
        if (last) {
            exchange.checkedLogin = true;
            if (!exchange.offersAuth) {
                exchange.noAuth = true;
                return 0;  // ends the exchange before MAIL FROM
            }
        }
    }
    return n;
}

/// Closes the connection of a failed exchange at once. libcurl would otherwise end it with QUIT
/// when the handle goes and wait for the answer without regard to the exchange's time-out, from
/// a server that may have stopped answering.
void dropConnection(CURL* h) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (Curl::getinfo(h, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

// Rounds to the nearest millisecond, so 0.0006 gives 1. Zero and negative values give 0, which
// libcurl takes as its default connect timeout, or as no limit for the whole transfer.
long milliseconds(double seconds) {
    return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5);
}

/// A host name, an IPv4 address, or an IPv6 address in brackets: nothing that could change what
/// the URL means.
void checkServer(const std::string& server) {
    // Brackets allow colons inside, as "[::1]" needs. Without them a colon is refused, since in
    // the URL it would start a port.
    bool bracketed = server.size() > 2 && server.front() == '[' && server.back() == ']';
    bool ok = !server.empty() && server.size() <= 253;
    for (std::size_t i = bracketed ? 1 : 0; ok && i < server.size() - (bracketed ? 1 : 0); ++i) {
        char c = server[i];
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        ok = alnum || c == '-' || c == '.' || (bracketed && c == ':');
    }
    if (!ok)
        throw SendMailException(
            Reason::Settings,
            "the mail server \"" + MailMessage::printable(server) + "\" is not a host name");
}

// Groups libcurl's codes into the reasons a caller can tell apart; a code not listed counts as
// Refused.
Reason reasonOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return Reason::Timeout;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return Reason::Tls;
        case CURLE_LOGIN_DENIED: return Reason::Login;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING: return Reason::Connection;
        default: return Reason::Refused;
    }
}

}  // namespace

void SendMail::StartSend(const std::string& key, const std::string& content) {
    const auto& mail = FrontSettings::current().mail;
    // The checks run in order, so the first empty setting is the one reported.
    auto require = [](const std::string& value, const char* option) {
        if (value.empty())
            throw SendMailException(Reason::Settings, std::string("the registration mail has no ") +
                                                          option + " setting");
    };
    require(mail.server, "mail-server");
    require(mail.sender, "mail-sender");
    require(mail.recipient, "mail-recipient");
    require(mail.password, "mail password");
    // The key becomes the mail's subject and the content its body.
    SendMailEx(mail.server, mail.sender, mail.password, mail.recipient, key, content);
}

bool SendMail::SendMailEx(const std::string& smtp, const std::string& from, const std::string& pwd,
                          const std::string& to, const std::string& title,
                          const std::string& body) {
    const auto& settings = FrontSettings::current().mail;
    checkServer(smtp);
    if (settings.port < 1 || settings.port > 65535)
        throw SendMailException(
            Reason::Settings, "the mail port " + std::to_string(settings.port) + " is not a port");
    std::string message =
        MailMessage::compose(from, to, title, body, std::chrono::system_clock::now());

    if (!Curl::load())
        throw SendMailException(Reason::Connection,
                                "cannot create an SMTP client: " + Curl::error());
    TransferHandle curl(TransferHandle::Reuse::None);
    if (!curl) throw SendMailException(Reason::Connection, "cannot create an SMTP client");
    std::string mailFrom = "<" + from + ">";
    std::unique_ptr<curl_slist, CurlListDeleter> recipients(
        Curl::slistAppend(nullptr, ("<" + to + ">").c_str()));
    if (!recipients) throw SendMailException(Reason::Connection, "cannot create an SMTP client");
    Exchange exchange{&message};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string url = "smtp://" + smtp + ":" + std::to_string(settings.port);

    CURL* h = curl.get();
    Curl::setopt(h, CURLOPT_URL, url.c_str());
    Curl::setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    Curl::setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl::setopt(h, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS or nothing: libcurl fails the transfer when the server does not offer it, and
    // it upgrades before it authenticates.
    Curl::setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    Curl::setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl::setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) Curl::setopt(h, CURLOPT_CAINFO, settings.caFile.c_str());
    Curl::setopt(h, CURLOPT_USERNAME, from.c_str());
    Curl::setopt(h, CURLOPT_PASSWORD, pwd.c_str());
    Curl::setopt(h, CURLOPT_MAIL_FROM, mailFrom.c_str());
    Curl::setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    Curl::setopt(h, CURLOPT_UPLOAD, 1L);
    Curl::setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    Curl::setopt(h, CURLOPT_READFUNCTION, &readUpload);
    Curl::setopt(h, CURLOPT_READDATA, &exchange);
    Curl::setopt(h, CURLOPT_HEADERFUNCTION, &onReplyLine);
    Curl::setopt(h, CURLOPT_HEADERDATA, &exchange);
    Curl::setopt(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(settings.connectTimeoutSeconds));
    Curl::setopt(h, CURLOPT_TIMEOUT_MS, milliseconds(settings.timeoutSeconds));
    // The waits libcurl leaves out of the time-out above (the answer to the closing QUIT) are
    // bounded by the whole limit too; libcurl takes whole seconds here.
    if (settings.timeoutSeconds > 0)
        Curl::setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>(std::ceil(settings.timeoutSeconds)));

    CURLcode code = curl.perform();
    if (code != CURLE_OK) {
        dropConnection(h);
        const std::string failed = "the mail to " + to + " through " + smtp + " was not sent: ";
        if (exchange.noAuth)
            throw SendMailException(Reason::Login, failed + "the server offered no authentication");
        std::string why = errorBuffer[0] != '\0' ? std::string(errorBuffer)
                                                 : std::string(Curl::easyStrerror(code));
        throw SendMailException(reasonOf(code), failed + why);
    }
    engine::Log::info("success");
    return true;
}

}  // namespace front
