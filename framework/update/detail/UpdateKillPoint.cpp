// The kill tests' hook: counts the update's steps and kills the process after the chosen one.
#include "update/detail/UpdateKillPoint.h"

#include <signal.h>

#include <cstdlib>

namespace lframe::detail {

void UpdateStepDone() {
    static const long killAfter = [] {
        const char* value = std::getenv("LFRAME_TEST_UPDATE_KILL_AFTER");
        return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
    }();
    static long done = 0;
    if (killAfter > 0 && ++done == killAfter) ::raise(SIGKILL);
}

}  // namespace lframe::detail
