// Internal: libsndfile, loaded the first time a sound file is read or written, so that programs
// that never touch one do not load it and its codec libraries at start-up.
#pragma once

#include <string>

#include <sndfile.h>

namespace engine::detail {

/// The libsndfile functions the audio code calls, found in the system's libsndfile.so.1. Each
/// member has the type of the function it names.
struct SndFile {
    decltype(&::sf_open) open = nullptr;
    decltype(&::sf_open_virtual) openVirtual = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_readf_float) readfFloat = nullptr;
    decltype(&::sf_writef_float) writefFloat = nullptr;
    decltype(&::sf_format_check) formatCheck = nullptr;
    decltype(&::sf_command) command = nullptr;
    decltype(&::sf_error) error = nullptr;
    decltype(&::sf_strerror) strerror = nullptr;

    /// Loads the library once (thread-safe; it stays loaded). Null, with the reason in `why`,
    /// when the system lacks it or one of the functions.
    static const SndFile* load(std::string& why);
};

}  // namespace engine::detail
