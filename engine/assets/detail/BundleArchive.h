// Internal: a bundle's open archive (libzip), kept open for the bundle's life so that a file
// replaced on disk never changes what the bundle reads.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace engine::detail {

class BundleArchive {
public:
    /// nullptr with `error` set when the file is missing or not a zip archive.
    static std::unique_ptr<BundleArchive> open(const std::filesystem::path& path,
                                               std::string& error);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    [[nodiscard]] bool has(std::string_view entry) const;
    /// The entry's whole content; false with `error` set (missing, damaged, checksum).
    bool read(std::string_view entry, std::string& out, std::string& error);

private:
    explicit BundleArchive(zip* archive) : archive_(archive) {}
    zip* archive_;
};

}  // namespace engine::detail
