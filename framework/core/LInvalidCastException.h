// LInvalidCastException: a stored callback read as a callback of another signature.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/log/Error.h"
#include "engine/log/StackTrace.h"

namespace lframe {

/// Thrown when an event table entry that holds callbacks of one signature is read, added to or
/// removed from as another; the entry is left unchanged.
class LInvalidCastException : public engine::Error {
public:
    using engine::Error::Error;

    LInvalidCastException(const std::type_info& from, const std::type_info& to)
        : engine::Error("Unable to cast a callback of type '" + engine::demangle(from.name()) +
                        "' to type '" + engine::demangle(to.name()) + "'.") {}
};

}  // namespace lframe
