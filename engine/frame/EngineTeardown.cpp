// The process's teardown hooks.
#include "engine/frame/EngineTeardown.h"

namespace engine {
namespace {

// Added by static initialisers of other files, so made on first use; never shrinks.
std::vector<void (*)()>& hooks() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

bool atEveryEngineTeardown(void (*hook)()) {
    hooks().push_back(hook);
    return true;
}

const std::vector<void (*)()>& detail::engineTeardownHooks() {
    return hooks();
}

}  // namespace engine
