// ReferencePool: the log reports shared by every pool type.
#include "core/ReferencePool.h"

#include "engine/log/Log.h"

namespace lframe::detail {

void ReportReferencePool(const std::string& typeName, int newCount, int popCount, int pushCount) {
    constexpr const char* format = "{0} new = {1}, pop = {2}, push = {3}";
    // The new count plays no part: new = 2, pop = 5, push = 5 is info, while push = 4 leaves one
    // record out and warns.
    if (popCount == pushCount) {
        engine::Log::info(format, typeName, newCount, popCount, pushCount);
    } else {
        engine::Log::warning(format, typeName, newCount, popCount, pushCount);
    }
}

// Being outside the template keeps the logging header out of ReferencePool.h.
void ReportAlreadyReleased() {
    engine::Log::error("Internal error.element is already released");
}

}  // namespace lframe::detail
