// Capturing and printing the call stack of the current thread.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// The raw return addresses of a call stack, captured cheaply and symbolized on demand.
class StackTrace {
public:
    /// Captures the current thread's stack, leaving out the `skip` innermost frames (this
    /// function itself is always left out).
    [[nodiscard]] static StackTrace capture(int skip = 0);

    /// One line per frame, innermost first: "  at function (module+offset)". Function names are
    /// demangled; frames without a symbol show their module.
    [[nodiscard]] std::string toString() const;

    [[nodiscard]] bool empty() const noexcept { return frames_.empty(); }
    [[nodiscard]] std::size_t size() const noexcept { return frames_.size(); }

private:
    std::vector<void*> frames_;
};

/// Demangles a C++ symbol or type name; returns the input unchanged when it is not mangled.
[[nodiscard]] std::string demangle(const char* mangled);

}  // namespace engine
