// LFileInfo: the file record the file tools hand out and take, a full path with a few queries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lframe {

/// One file, named by its full path (made absolute when the record is made, never re-resolved).
/// Two records are equal when they name the same full path.
///
/// \code
///   lframe::LFileInfo table(dir + "/item.json");
///   if (table.Exists()) auto bytes = lframe::LTool_File::ReadFileBytes(table);
/// \endcode
class LFileInfo {
public:
    LFileInfo() = default;
    explicit LFileInfo(const std::filesystem::path& path);

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }
    /// The full path with '/' separators.
    [[nodiscard]] std::string FullName() const { return path_.generic_string(); }
    /// The file name with its extension.
    [[nodiscard]] std::string Name() const { return path_.filename().string(); }
    /// The full path of the directory holding the file, '/' form.
    [[nodiscard]] std::string DirectoryName() const { return path_.parent_path().generic_string(); }
    /// The extension with its dot, or the empty text.
    [[nodiscard]] std::string Extension() const { return path_.extension().string(); }
    /// True when a file (not a directory) exists at the path, asked afresh on every call.
    [[nodiscard]] bool Exists() const;
    /// The file's size in bytes. Throws LFileNotFoundException when it does not exist.
    [[nodiscard]] std::uintmax_t Length() const;

    friend bool operator==(const LFileInfo& a, const LFileInfo& b) noexcept {
        return a.path_ == b.path_;
    }

private:
    std::filesystem::path path_;
};

}  // namespace lframe

template <>
struct std::hash<lframe::LFileInfo> {
    std::size_t operator()(const lframe::LFileInfo& f) const noexcept {
        return std::filesystem::hash_value(f.Path());
    }
};
