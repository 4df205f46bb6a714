// aiosmtpd on 127.0.0.1, started by a test: STARTTLS and AUTH, and what it received on disk.
#pragma once

#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "TestPki.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace lframe::test {

/// Ways the test server misbehaves, for the client's failure paths.
struct SmtpServerFaults {
    bool offerNoAuth = false;    ///< no AUTH in its EHLO reply; takes mail without a login
    double holdDataSeconds = 0;  ///< waits this long before answering the end of the data
};

/// Runs tests/fixtures/mail/smtp_server.py. With a certificate it offers STARTTLS and requires
/// it before AUTH; without one it offers no STARTTLS. Ends with the test.
class SmtpTestServer {
public:
    SmtpTestServer(const std::string& user, const std::string& password,
                   const std::optional<TestPki::Pair>& certificate, SmtpServerFaults faults = {}) {
        std::vector<std::string> args{std::string(LFRAME_FIXTURES_DIR) + "/mail/smtp_server.py",
                                      "--out",
                                      out_.str(),
                                      "--user",
                                      user,
                                      "--password",
                                      password};
        if (certificate)
            args.insert(args.end(), {"--cert", certificate->certificate.string(), "--key",
                                     certificate->key.string()});
        if (faults.offerNoAuth) args.emplace_back("--no-auth");
        if (faults.holdDataSeconds > 0)
            args.insert(args.end(), {"--hold-data", std::to_string(faults.holdDataSeconds)});
        process_ = std::make_unique<ChildProcess>(findProgram("python3"), std::move(args), true);
        std::string text = process_->readUntil(" SMTP-TEST-END");
        auto ready = text.find("SMTP-TEST-READY ");
        if (ready == std::string::npos || text.find(" SMTP-TEST-END", ready) == std::string::npos)
            throw std::runtime_error("the SMTP test server did not start: " + text);
        port_ = std::stoi(text.substr(ready + 16));
    }
    ~SmtpTestServer() {
        if (process_ && process_->started()) ::kill(process_->pid(), SIGTERM);
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    [[nodiscard]] int port() const noexcept { return port_; }
    /// The raw bytes of the n-th accepted message (from 1); empty when there is none.
    [[nodiscard]] std::string message(int n = 1) const {
        return readText(out_ / ("message-" + std::to_string(n)));
    }
    [[nodiscard]] std::string envelope(int n = 1) const {
        return readText(out_ / ("envelope-" + std::to_string(n)));
    }
    /// One line per AUTH attempt: "<login> tls=<yes|no> ok=<yes|no>".
    [[nodiscard]] std::string authLog() const { return readText(out_ / "auth.log"); }

private:
    TempDir out_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

}  // namespace lframe::test
