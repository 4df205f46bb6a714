// The engine's exception types.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/log/StackTrace.h"

namespace engine {

/// Base of the exceptions the engine and the framework throw. It remembers the stack trace of the
/// place it was made, so the log shows where a failure started, not where it was caught.
///
/// \code
///   if (!archive.isOpen()) throw engine::Error("the bundle " + name + " is not open");
///   ...
///   try { load(); } catch (...) { engine::Log::exception(std::current_exception()); }
///   // [Exception] engine::Error: the bundle ui.b is not open, with the trace of the throw
/// \endcode
class Error : public std::runtime_error {
public:
    /// Out of line on purpose: the trace skips exactly this constructor's frame.
    explicit Error(const std::string& message);

    /// Where the error was made (the constructor's caller first).
    [[nodiscard]] const StackTrace& stackTrace() const noexcept { return stackTrace_; }

private:
    StackTrace stackTrace_;
};

/// Thrown when code dereferences a handle whose target has been destroyed.
class DeadReferenceError : public Error {
public:
    using Error::Error;
};

/// "type: message" and the best stack trace available for an exception in flight.
struct ExceptionDescription {
    /// The exception's demangled type ("engine::Error", "int" for a thrown int; "unknown" when
    /// there is no exception).
    std::string typeName;
    /// what() of the exception; "non-standard exception" for a throw of another type, "no
    /// exception" for an empty pointer.
    std::string message;
    /// The engine::Error's own trace, else the catch site's, as "  at ..." lines.
    std::string stackTrace;

    /// "type: message"
    [[nodiscard]] std::string summary() const { return typeName + ": " + message; }
    /// "type: message\n" followed by the stack trace.
    [[nodiscard]] std::string fullText() const { return summary() + "\n" + stackTrace; }
};

/// Describes `error`; call it from the catch block so that the catch site's stack can stand in
/// for exceptions that carry none (leaving out `skipFrames` frames of the caller's own).
[[nodiscard]] ExceptionDescription describeException(const std::exception_ptr& error,
                                                     int skipFrames = 0);

}  // namespace engine
