// ReferencePool: the type name and log reports shared by every pool type.
#include "core/ReferencePool.h"

#include "engine/Log.h"
#include "engine/StackTrace.h"

namespace lframe::detail {

std::string ReferencePoolTypeName(const std::type_info& type) {
    const std::string full = engine::demangle(type.name());
    // Cut at the last "::" outside template arguments: "a::b::Rec<x::y>" -> "Rec<x::y>".
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

void ReportReferencePool(const std::string& typeName, int newCount, int popCount, int pushCount) {
    constexpr const char* format = "{0} new = {1}, pop = {2}, push = {3}";
    if (popCount == pushCount) {
        engine::Log::info(format, typeName, newCount, popCount, pushCount);
    } else {
        engine::Log::warning(format, typeName, newCount, popCount, pushCount);
    }
}

void ReportAlreadyReleased() { engine::Log::error("Internal error.element is already released"); }

}  // namespace lframe::detail
