// The app's settings that have no built-in value: mail connection, analytics key, fan pages.
#pragma once

#include <filesystem>
#include <string>

namespace front {

/// How the registration mail reaches the makers.
struct MailSettings {
    std::string server;     ///< host name (or address) of the SMTP server
    int port = 25;          ///< plain SMTP, upgraded with STARTTLS before login
    std::string sender;     ///< the sending account's address; also the login name
    std::string recipient;  ///< the makers' mailbox
    std::string password;   ///< secret: never logged, printed or written anywhere
    /// A CA certificate file (PEM) trusted in place of the system's roots, for a private
    /// server; empty: the system's roots.
    std::filesystem::path caFile;
    double connectTimeoutSeconds = 10.0;  ///< connecting, greeting, STARTTLS and login
    double timeoutSeconds = 30.0;         ///< the whole exchange
};

/// Filled by the host from its options, config file and environment (docs/app.md lists them).
///
/// \code
///   front::FrontSettings settings;
///   settings.mail.server = "smtp.example.org";
///   front::FrontSettings::configure(std::move(settings));
///   const auto& mail = front::FrontSettings::current().mail;
/// \endcode
struct FrontSettings {
    MailSettings mail;
    std::string analyticsDeveloperKey;  ///< secret, like the mail password
    std::string fansUrlThistle;         ///< fan page of the thistle edition
    std::string fansUrlEmberfolk;       ///< fan page of the emberfolk edition

    static void configure(FrontSettings settings);
    /// The configured settings; every text empty until configure() runs.
    [[nodiscard]] static const FrontSettings& current();
};

}  // namespace front
