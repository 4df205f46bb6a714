// Secrets (passwords, keys) read from the environment or from a file only its owner can read.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Where a secret comes from: the environment variable `variable` when it is set and not empty,
/// otherwise the file `file` when one is named. Secrets never come from the command line (any
/// user can read it in the process list) or from a settings file that may be shared.
///
/// The file must be a regular file owned by the user running the app with no permission bits
/// for group or others (mode 0600 or 0400); anything else is refused, so a secret that others
/// could read is noticed instead of used. One trailing line break is dropped.
///
/// The result's `error` says what went wrong, naming the variable or the file, never the
/// secret. A secret found nowhere is not an error: `value` is empty.
///
/// \code
///   auto password = engine::readSecret("THISTLE_MAIL_PASSWORD", options.mailPasswordFile);
///   if (!password.error.empty()) { engine::Log::error(password.error); return 2; }
///   settings.mail.password = std::move(password.value);
/// \endcode
struct SecretValue {
    std::string value;
    std::string error;
};

[[nodiscard]] SecretValue readSecret(const char* variable, const std::filesystem::path& file);

}  // namespace engine
