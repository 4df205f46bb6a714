// Internal: a whole file read into memory.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

/// The same, for readers that want bytes (a glTF model's buffers): sized from the file's length
/// and read in one go, with no stream buffer between.
inline bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // A file that shrank while it was read is read as far as it goes.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace engine::detail
