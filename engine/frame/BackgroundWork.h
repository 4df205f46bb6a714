// Blocking work handed to the engine's workers and waited for like any engine operation.
#pragma once

#include <functional>
#include <memory>

#include "engine/frame/AsyncOperation.h"

namespace engine {

/// Runs `work` on one of the engine's workers and returns the operation that completes on the
/// main thread (phase Completions of a later frame) once `work` has returned, so that a frame task
/// can wait for file system work (removing a folder of thousands of files, say) without any frame
/// doing it. `work` must not touch main-thread state: it hands its results back through what it
/// captured (a shared_ptr), which the task reads once the operation is done.
///
/// Failure: an exception escaping `work` is logged (as every worker job's is) and the operation
/// completes all the same. Needs a running frame loop: without one, FrameLoop::instance() throws
/// engine::Error.
///
/// \code
///   auto failure = std::make_shared<std::error_code>();
///   auto removal = engine::runInBackground([folder, failure] {
///       std::filesystem::remove_all(folder, *failure);
///   });
///   co_await *removal;
///   if (*failure) engine::Log::warning("cannot delete {0}", folder.string());
/// \endcode
[[nodiscard]] std::shared_ptr<AsyncOperation> runInBackground(std::function<void()> work);

}  // namespace engine
