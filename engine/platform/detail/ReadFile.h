// Internal: a whole file read into memory.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::detail {

/// The bytes of `path` in `out`; false when it cannot be opened or read.
inline bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return !in.bad();
}

}  // namespace engine::detail
