// Files compiled into the program (cmake/EmbedFiles.cmake writes their table).
#pragma once

#include <span>
#include <string_view>

namespace cli {

/// One file: its path below the folder it came from ('/' separated) and its bytes.
struct EmbeddedFile {
    std::string_view path;
    std::string_view bytes;
};

/// The files of app/cli/new-project, the game project `lframe new` writes, in path order.
std::span<const EmbeddedFile> newProjectFiles();

}  // namespace cli
