/*
 * Turns a misused failed result into an exception carrying its reason.
 */
#include "engine/log/Result.h"

#include "engine/log/Error.h"

namespace engine::detail {

void throwFailedResult(const std::string& reason) {
    // Result has already replaced an empty reason with "failed".
    throw Error("the value of a failed result was read: " + reason);
}

}  // namespace engine::detail
