#include "engine/assets/Event.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/object/Component.h"

namespace engine {

void EventBase::invokePersistent(const OperationArgument& eventArgument) const {
    if (persistent_.empty()) return;
    // An operation may change this list (a button that rebinds itself); run a copy.
    auto calls = persistent_;
    for (const PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (target == nullptr) continue;
        try {
            ComponentRegistry::invoke(*target, call.operation,
                                      call.dynamic ? eventArgument : call.argument);
        } catch (...) {
            logListenerFailure();
        }
    }
}

void EventBase::logListenerFailure() {
    Log::error(describeException(std::current_exception()).fullText());
}

}  // namespace engine
