// LFileInfo: full-path file records.
#include "tools/LFileInfo.h"

#include <system_error>

#include "tools/LIOException.h"

namespace lframe {

// Fixes a path at construction and queries the disk anew on each call; if it cannot be made
// absolute, the path is kept as given.
LFileInfo::LFileInfo(const std::filesystem::path& path) {
    std::error_code ec;
    path_ = std::filesystem::absolute(path, ec);
    if (ec) path_ = path;
}

bool LFileInfo::Exists() const {
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    // A failed status query also counts as not existing.
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::uintmax_t LFileInfo::Length() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    // Any failure to read the size ends here, with the system's error code passed along.
    if (ec) throw LFileNotFoundException("no file " + FullName(), FullName(), ec);
    return size;
}

}  // namespace lframe
