// Stack capture through the C library's backtrace; symbols from the debug information through
// GCC's libbacktrace where the build has it, from the dynamic symbol table otherwise.
#include "engine/log/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#if defined(LFRAME_HAVE_LIBBACKTRACE)
#include <backtrace.h>
#endif

namespace engine {
namespace {

StackFrame fromSymbolTable(void* address) {
    StackFrame frame;
    Dl_info info{};
    if (::dladdr(address, &info) != 0 && info.dli_sname != nullptr) {
        frame.function = demangle(info.dli_sname);
    } else if (info.dli_fname != nullptr) {
        auto offset = static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase);
        frame.function = fmt::format("{}+0x{:x}", info.dli_fname, offset);
    } else {
        frame.function = fmt::format("{}", address);
    }
    return frame;
}

#if defined(LFRAME_HAVE_LIBBACKTRACE)

void ignoreError(void*, const char*, int) {}

int ignoreFrame(void*, uintptr_t, const char*, int, const char*) {
    return 0;
}

backtrace_state* debugInfo() {
    // Made once and kept: libbacktrace states cannot be freed, and threaded=1 makes it safe to
    // share between threads.
    static backtrace_state* state = backtrace_create_state(nullptr, 1, ignoreError, nullptr);
    // The first lookup reads the program's debug information, which for a large build takes
    // hundreds of milliseconds. Once: a thread that needs it meanwhile waits for the one reading
    // it (prepareSymbols() on a worker) instead of reading it a second time.
    static std::once_flag read;
    std::call_once(read, [] {
        if (state != nullptr)
            backtrace_pcinfo(state, reinterpret_cast<uintptr_t>(&ignoreFrame), ignoreFrame,
                             ignoreError, nullptr);
    });
    return state;
}

struct Collect {
    std::vector<StackFrame>* out;
    bool found = false;
};

int onFrame(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto* collect = static_cast<Collect*>(data);
    if (function == nullptr) return 0;
    collect->out->push_back({demangle(function), file != nullptr ? file : "", line});
    collect->found = true;
    return 0;
}

#endif

}  // namespace

__attribute__((noinline)) StackTrace StackTrace::capture(int skip) {
    constexpr int kMaxFrames = 64;
    void* buffer[kMaxFrames];
    int count = ::backtrace(buffer, kMaxFrames);
    // Start at our caller. Where that is in the buffer depends on the build (a sanitizer's
    // interceptor adds a frame of its own), so look for the return address instead of counting.
    void* caller = __builtin_return_address(0);
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (buffer[i] == caller) {
            first = i;
            break;
        }
    }
    StackTrace trace;
    for (int i = first + (skip > 0 ? skip : 0); i < count; ++i) trace.frames_.push_back(buffer[i]);
    return trace;
}

void StackTrace::prepareSymbols(const StackTrace& ahead) {
#if defined(LFRAME_HAVE_LIBBACKTRACE)
    (void)debugInfo();
#endif
    (void)ahead.frames();
}

std::string demangle(const char* mangled) {
    if (mangled == nullptr) return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> out(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::vector<StackFrame> StackTrace::frames() const {
    std::vector<StackFrame> out;
    for (void* address : frames_) {
#if defined(LFRAME_HAVE_LIBBACKTRACE)
        if (backtrace_state* state = debugInfo()) {
            Collect collect{&out};
            // A return address points after the call; one byte back is inside it.
            auto pc = reinterpret_cast<uintptr_t>(address) - 1;
            backtrace_pcinfo(state, pc, onFrame, ignoreError, &collect);
            if (collect.found) {
                // The debug information names a function by its plain name; the symbol table,
                // where it has the function, gives the qualified one. The last frame reported
                // for an address is the function the address is in (the others were inlined).
                Dl_info info{};
                if (::dladdr(address, &info) != 0 && info.dli_sname != nullptr)
                    out.back().function = demangle(info.dli_sname);
                continue;
            }
        }
#endif
        out.push_back(fromSymbolTable(address));
    }
    return out;
}

std::string StackTrace::format(const std::vector<StackFrame>& frames, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < frames.size(); ++i) {
        const StackFrame& f = frames[i];
        if (f.file.empty()) {
            text += fmt::format("  at {}\n", f.function);
        } else {
            text += fmt::format("  at {} ({}:{})\n", f.function, f.file, f.line);
        }
    }
    return text;
}

std::string StackTrace::withoutFrames(std::string_view text) {
    std::string kept;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.starts_with("  at ")) {
            kept += line;
            if (end != std::string_view::npos) kept += '\n';
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == ' ')) kept.pop_back();
    return kept;
}

}  // namespace engine
