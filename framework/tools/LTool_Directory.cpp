// LTool_Directory: directory creation, deletion and the one-pass empty-directory prune.
#include "tools/LTool_Directory.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/LIOException.h"

namespace lframe {
namespace fs = std::filesystem;
namespace {

// The error_code form never throws: a missing path, or one whose status cannot be read, counts as
// no directory. Links are followed, so a link to a directory counts as one.
bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

void LTool_Directory::CreateDirectory(const std::string& directoryName) {
    if (IsDirectory(directoryName)) return;
    std::error_code ec;
    fs::create_directories(directoryName, ec);
    if (ec) throw LIOException("cannot create directory " + directoryName, directoryName, ec);
}

void LTool_Directory::CreateEmptyDirectory(const std::string& directoryName) {
    DeleteDirectory(directoryName, true);
    CreateDirectory(directoryName);
}

void LTool_Directory::DeleteDirectory(const std::string& path, bool recursive) {
    // A plain file at `path` also ends here, untouched and without an error.
    if (!IsDirectory(path)) return;
    std::error_code ec;
    if (recursive)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (ec) throw LIOException("cannot delete directory " + path, path, ec);
}

void LTool_Directory::RemoveEmptyDirectory(const std::string& storagepath) {
    if (!IsDirectory(storagepath))
        throw LDirectoryNotFoundException(
            "directory not found " + storagepath, storagepath,
            std::make_error_code(std::errc::no_such_file_or_directory));
    // The list is taken first, as the walk cannot go on over directories it deletes.
    std::vector<fs::path> directories;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(storagepath, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from `ec`, as the loop ends on `ec` and one entry of unreadable type must not
        // stop the walk. Links are left out explicitly because is_directory() follows them.
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError))
            directories.push_back(it->path());
    }
    if (ec) throw LIOException("cannot list " + storagepath, storagepath, ec);
    // Emptiness is tested now, not during the walk. When a holds only an empty b, the list is a,
    // a/b: a still holds b and is passed over, then b is deleted.
    for (const fs::path& directory : directories) {
        if (!fs::is_empty(directory, ec)) continue;
        fs::remove(directory, ec);
        if (ec)
            throw LIOException("cannot delete directory " + directory.generic_string(),
                               directory.generic_string(), ec);
    }
}

}  // namespace lframe
