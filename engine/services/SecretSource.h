// Secrets (passwords, keys) read from the environment or from a file only its owner can read.
#pragma once

#include <filesystem>
#include <string>

#include "engine/log/Result.h"

namespace engine {

/// Where a secret comes from: the environment variable `variable` when it is set and not empty,
/// otherwise the file `file` when one is named. Secrets never come from the command line (any
/// user can read it in the process list) or from a settings file that may be shared.
///
/// The file must be a regular file owned by the user running the app with no permission bits
/// for group or others (mode 0600 or 0400); anything else is refused, so a secret that others
/// could read is noticed instead of used. One trailing line break is dropped.
///
/// Returns the secret, or a failure whose reason names the file and what is wrong with it (not
/// found, not a regular file, not the user's, readable by others, too large, unreadable), never
/// the secret. A secret found nowhere is not a failure: the secret is empty.
///
/// \code
///   auto password = engine::readSecret("THISTLE_MAIL_PASSWORD", options.mailPasswordFile);
///   if (!password) { engine::Log::error(password.error()); return 2; }
///   settings.mail.password = std::move(*password);
/// \endcode
[[nodiscard]] Result<std::string> readSecret(const char* variable,
                                             const std::filesystem::path& file);

}  // namespace engine
