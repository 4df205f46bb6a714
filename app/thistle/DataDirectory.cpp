#include "DataDirectory.h"

#include <system_error>

namespace thistle {
namespace {

namespace fs = std::filesystem;

fs::path programDirectory() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

}  // namespace

fs::path defaultDataDirectory() {
    const fs::path here = programDirectory();
    std::error_code ec;
    // The very folder the build wrote the program to; a copy or an install lives elsewhere.
    if (!here.empty() && fs::equivalent(here, LFRAME_BUILD_PROGRAM_DIR, ec))
        return LFRAME_SOURCE_DATA_DIR;
    return (here / LFRAME_INSTALLED_DATA_DIR).lexically_normal();
}

}  // namespace thistle
