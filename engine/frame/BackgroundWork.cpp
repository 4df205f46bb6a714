/*
 * Wraps the work in a worker job that ends by posting the operation's completion to the
 * main-thread queue.
 */
#include "engine/frame/BackgroundWork.h"

#include <exception>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<AsyncOperation> runInBackground(std::function<void()> work) {
    FrameLoop& loop = FrameLoop::instance();
    auto operation = std::make_shared<AsyncOperation>();
    loop.workers().run(
        [work = std::move(work), operation, &queue = loop.mainThreadQueue()]() mutable {
            try {
                work();
            } catch (...) {
                Log::exception(std::current_exception());
            }
            // Posted after the catch so that failed work completes too; done_ is not atomic, so
            // the worker must not set it.
            queue.post([operation] { operation->complete(); });
        });
    return operation;
}

}  // namespace engine
