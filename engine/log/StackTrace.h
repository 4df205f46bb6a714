// Capturing and printing the call stack of the current thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One frame of a symbolized stack. `file` is empty and `line` 0 where the build carries no
/// debug information for it.
struct StackFrame {
    /// The demangled function name, or "module+offset" without a symbol.
    std::string function;
    /// The source file, or empty.
    std::string file;
    /// The source line, or 0.
    int line = 0;
};

/// The raw return addresses of a call stack, captured cheaply and symbolized on demand: function
/// names, source files and lines from the program's debug information where it has them (GCC's
/// libbacktrace), otherwise names from the dynamic symbol table, which holds a program's own
/// functions only when it is linked with its symbols exported: `set_target_properties(game
/// PROPERTIES ENABLE_EXPORTS ON)` (-rdynamic), as LFrame's own programs are.
///
/// \code
///   engine::StackTrace trace = engine::StackTrace::capture();   // cheap: addresses only
///   for (const engine::StackFrame& frame : trace.frames())      // symbolized here
///       if (!frame.file.empty()) std::printf("%s:%d\n", frame.file.c_str(), frame.line);
///   std::string text = trace.toString();                        // "  at function (file:line)"
/// \endcode
class StackTrace {
public:
    /// Captures the current thread's stack, leaving out the `skip` innermost frames (this
    /// function itself is always left out).
    [[nodiscard]] static StackTrace capture(int skip = 0);

    /// Innermost first; an inlined call shows as a frame of its own.
    [[nodiscard]] std::vector<StackFrame> frames() const;

    /// One line per frame, innermost first: "  at function (file:line)", or "  at function"
    /// without debug information, or "  at module+offset" without a symbol.
    [[nodiscard]] std::string toString() const { return format(frames()); }
    /// The lines toString() writes, for `frames` from index `from` on (empty when `from` is past
    /// the end).
    [[nodiscard]] static std::string format(const std::vector<StackFrame>& frames,
                                            std::size_t from = 0);
    /// `text` without the frame lines format() writes ("  at ...") and without the blank lines
    /// left at its end: a message quoting a failure's full description ("type: message" and its
    /// trace) reads as its first lines alone.
    [[nodiscard]] static std::string withoutFrames(std::string_view text);

    /// Any thread: reads the program's debug information now, which the first symbolized trace
    /// would otherwise do (hundreds of milliseconds for a large program built with it; a frame
    /// that logs its first error would stall that long), and then the line tables of the code
    /// `ahead` passes through (a trace captured inside a frame: the frame loop, which every
    /// trace from a frame passes through, costs a few milliseconds more per source file the
    /// first time). A host runs it on a worker at start; see app/thistle. Nothing to do in a
    /// build without debug information.
    static void prepareSymbols(const StackTrace& ahead = {});

    /// Whether no frame was captured.
    [[nodiscard]] bool empty() const noexcept { return frames_.empty(); }
    /// The number of captured frames (before inlined calls are split out).
    [[nodiscard]] std::size_t size() const noexcept { return frames_.size(); }

private:
    std::vector<void*> frames_;
};

/// Demangles a C++ symbol or type name; returns the input unchanged when it is not mangled.
[[nodiscard]] std::string demangle(const char* mangled);

}  // namespace engine
