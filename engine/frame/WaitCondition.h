// Objects a frame task can wait on: asked once per frame whether to keep waiting.
#pragma once

namespace engine {

/// Derive from this to make anything awaitable from a frame task. The engine asks
/// keepWaiting() when the task first awaits it, then once per frame (phase Tasks) until it answers
/// false. The object must outlive the wait.
///
/// \code
///   class UntilFileExists : public engine::WaitCondition {
///   public:
///       explicit UntilFileExists(std::filesystem::path path) : path_(std::move(path)) {}
///       bool keepWaiting() override { return !std::filesystem::exists(path_); }
///   private:
///       std::filesystem::path path_;
///   };
///   engine::FrameTask waitForExport() {
///       co_await UntilFileExists{"out/Bundle.b"};   // the temporary lives across the wait
///       engine::Log::info("exported");
///   }
/// \endcode
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    /// True while the awaiting task must wait on; asked on the main thread, at most once a frame.
    [[nodiscard]] virtual bool keepWaiting() = 0;
};

}  // namespace engine
