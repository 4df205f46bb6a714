// The exit status every program of the project returns, as scripts that call them expect.
#pragma once

namespace app {

inline constexpr int kExitSuccess = 0;
/// The work was tried and failed: a file that cannot be read, a refused login, a failed build.
inline constexpr int kExitFailure = 1;
/// The command line was wrong: an unknown option or command, a bad value, a missing argument,
/// a bad config key. Nothing was done.
inline constexpr int kExitUsage = 2;

/// The lines --help ends with.
inline constexpr const char* kExitStatusHelp =
    "Exit status: 0 success, 1 the work failed, 2 a usage error (an unknown option or command, a "
    "bad value,\na missing argument, a bad config key).";

}  // namespace app
