// The unqualified name of a C++ type ("LTime" for lframe::LTime), used where the framework names
// things after their type: module scene objects, log messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/log/StackTrace.h"

namespace lframe {

/// The demangled name without namespaces or enclosing classes; template arguments are kept as
/// written by the compiler ("Pool<lframe::SHit>").
[[nodiscard]] inline std::string SimpleTypeName(const std::type_info& type) {
    const std::string full = engine::demangle(type.name());
    // The last "::" outside template arguments and parentheses ("(anonymous namespace)::X").
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

/// SimpleTypeName of T, computed once per type.
template <class T>
[[nodiscard]] const std::string& SimpleTypeName() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

}  // namespace lframe
