#include "engine/frame/BackgroundWork.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<AsyncOperation> runInBackground(std::function<void()> work) {
    Engine& engine = Engine::instance();
    auto operation = std::make_shared<AsyncOperation>();
    engine.workers().run(
        [work = std::move(work), operation, &queue = engine.mainThreadQueue()]() mutable {
            try {
                work();
            } catch (...) {
                Log::exception(std::current_exception());
            }
            queue.post([operation] { operation->complete(); });
        });
    return operation;
}

}  // namespace engine
