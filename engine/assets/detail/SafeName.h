// Internal: the rule for names taken from bundle files before they reach a path or an entry.
#pragma once

#include <string_view>

namespace engine::detail {

/// Not empty, not absolute (no leading '/' or '\\', no drive letter), no "." or ".." piece and no
/// empty piece, '/' and '\\' both separating pieces.
[[nodiscard]] inline bool isSafeRelativeName(std::string_view name) noexcept {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view piece = name.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine::detail
