// Stack capture through the C library's backtrace; names come from the dynamic symbol table.
#include "engine/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

namespace engine {

// backtrace fills at most 64 entries from the innermost outwards, so a deeper stack loses its
// outermost frames. With 10 frames, capture(2) keeps frames 3 to 9; a negative skip counts as 0.
StackTrace StackTrace::capture(int skip) {
    constexpr int kMaxFrames = 64;
    void* buffer[kMaxFrames];
    int count = ::backtrace(buffer, kMaxFrames);
    StackTrace trace;
    // Frame 0 is capture() itself.
    for (int i = 1 + (skip > 0 ? skip : 0); i < count; ++i) trace.frames_.push_back(buffer[i]);
    return trace;
}

std::string demangle(const char* mangled) {
    if (mangled == nullptr) return {};
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the deleter has to be free.
    std::unique_ptr<char, decltype(&std::free)> out(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string StackTrace::toString() const {
    std::string text;
    for (void* frame : frames_) {
        // Zeroed so that a failed dladdr leaves dli_fname null and the frame falls through to the
        // bare address.
        Dl_info info{};
        if (::dladdr(frame, &info) != 0 && info.dli_sname != nullptr) {
            text += fmt::format("  at {}\n", demangle(info.dli_sname));
        } else if (info.dli_fname != nullptr) {
            // Measured from the module's load base, so the offset does not depend on where the
            // module was loaded.
            auto offset = static_cast<const char*>(frame) - static_cast<const char*>(info.dli_fbase);
            text += fmt::format("  at {}+0x{:x}\n", info.dli_fname, offset);
        } else {
            text += fmt::format("  at {}\n", frame);
        }
    }
    return text;
}

}  // namespace engine
