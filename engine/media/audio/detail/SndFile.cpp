/*
 * Looks up the libsndfile functions at run time and keeps one table of them for the whole process.
 * The first caller does the lookup while concurrent callers wait; later calls only read the stored
 * outcome, so a failed first attempt is not repeated.
 */
#include "engine/media/audio/detail/SndFile.h"

#include <mutex>

#include "engine/platform/detail/SharedLibrary.h"

namespace engine::detail {

const SndFile* SndFile::load(std::string& why) {
    static SndFile functions;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        SndFile f;
        SharedLibrary library;
        const bool ok =
            library.open("libsndfile.so.1") && library.find("sf_open", f.open) &&
            library.find("sf_open_virtual", f.openVirtual) && library.find("sf_close", f.close) &&
            library.find("sf_readf_float", f.readfFloat) &&
            library.find("sf_writef_float", f.writefFloat) &&
            library.find("sf_format_check", f.formatCheck) &&
            library.find("sf_command", f.command) && library.find("sf_error", f.error) &&
            library.find("sf_strerror", f.strerror);
        // The table is filled only when no lookup failed, so a null `open` alone tells failure
        // below.
        if (ok)
            functions = f;
        else
            failure = library.error();
    });
    if (functions.open == nullptr) {
        why = failure;
        return nullptr;
    }
    return &functions;
}

}  // namespace engine::detail
