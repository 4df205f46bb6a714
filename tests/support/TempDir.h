// A fresh directory under the system temp folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace lframe::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    /// The path with '/' separators, as the framework writes paths.
    [[nodiscard]] std::string str() const { return path_.generic_string(); }
    [[nodiscard]] std::filesystem::path operator/(const std::string& rel) const {
        return path_ / rel;
    }

private:
    std::filesystem::path path_;
};

/// Writes `text` to `path`, creating parent folders.
void writeText(const std::filesystem::path& path, const std::string& text);
/// The whole file as bytes in a string; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);

}  // namespace lframe::test
