// Turning an exception in flight into text for the log.
#include "engine/log/Error.h"

#include <cxxabi.h>

#include <typeinfo>

namespace engine {

// Keeping the constructor out of line gives it a frame of its own for capture(1) to drop; inlined,
// the skip would drop the throwing function instead.
__attribute__((noinline)) Error::Error(const std::string& message)
    : std::runtime_error(message), stackTrace_(StackTrace::capture(1)) {}

ExceptionDescription describeException(const std::exception_ptr& error, int skipFrames) {
    ExceptionDescription description;
    if (!error) {
        description.typeName = "unknown";
        description.message = "no exception";
        return description;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        // The reference is polymorphic, so typeid names the thrown class: a DeadReferenceError is
        // reported as itself, not as Error.
        description.typeName = demangle(typeid(e).name());
        description.message = e.what();
        description.stackTrace = e.stackTrace().toString();
    } catch (const std::exception& e) {
        description.typeName = demangle(typeid(e).name());
        description.message = e.what();
    } catch (...) {
        // Works only inside a handler; for `throw 42` it yields "int".
        const std::type_info* type = abi::__cxa_current_exception_type();
        description.typeName = type != nullptr ? demangle(type->name()) : "unknown";
        description.message = "non-standard exception";
    }
    // The 1 leaves out this function; Log::exception passes 1 more, so two frames go.
    if (description.stackTrace.empty())
        description.stackTrace = StackTrace::capture(1 + skipFrames).toString();
    return description;
}

}  // namespace engine
