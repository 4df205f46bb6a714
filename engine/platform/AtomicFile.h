// Replacing a file so that a crash never leaves it half-written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Writes `bytes` to a new temporary file beside `path`, flushes it to disk, then renames it
/// over `path` (an atomic replace on POSIX file systems). Parent folders are made as needed.
/// On failure `path` is untouched, the temporary file is removed, `error` (when given) says why,
/// and false is returned.
///
/// \code
///   std::string error;
///   if (!engine::writeFileAtomically(engine::Application::persistentDataPath() / "save.json",
///                                    engine::toJsonText(save, true), &error))
///       engine::Log::error("the game could not be saved: {0}", error);
/// \endcode
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       std::string* error = nullptr);

}  // namespace engine
