// LTool_Directory: making, emptying and deleting directories, and pruning empty ones.
#pragma once

#include <string>

namespace lframe {

/// Static directory tools. File-system failures throw LIOException (tools/LIOException.h).
///
/// \code
///   lframe::LTool_Directory::CreateEmptyDirectory(outDir);   // a clean output folder
///   lframe::LTool_Directory::RemoveEmptyDirectory(cacheDir); // prune what a cleanup left
/// \endcode
class LTool_Directory {
public:
    /// Creates the directory with every missing parent; an existing one is left alone.
    static void CreateDirectory(const std::string& directoryName);
    /// Deletes the directory with all its content when it exists, then creates it afresh.
    static void CreateEmptyDirectory(const std::string& directoryName);
    /// Deletes the directory when it exists (a missing one is no error). Without `recursive` a
    /// directory that is not empty is not deleted and LIOException is thrown.
    static void DeleteDirectory(const std::string& path, bool recursive);
    /// One pass over every directory below `storagepath`, parents before children: each one that is
    /// empty when it is reached is deleted. A directory that held only empty directories therefore
    /// stays until a later pass. `storagepath` itself is never deleted; when it is missing,
    /// LDirectoryNotFoundException is thrown.
    static void RemoveEmptyDirectory(const std::string& storagepath);
};

}  // namespace lframe
