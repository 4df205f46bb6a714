// Internal to the FTP requests: the state one transfer shares between its request, its stream
// and the thread that drives libcurl, and the service that owns that thread and the callback
// workers. Not for use outside engine/net/Ftp*.cpp and engine/net/detail/.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/frame/WorkerPool.h"
#include "engine/net/detail/Curl.h"
#include "engine/net/detail/TransferHandle.h"

namespace engine::detail {

struct FtpTransfer {
    // Made by the request before the transfer starts; the curl callbacks point at this object.
    // Its own caches: a background transfer runs in the transfer loop's multi handle, which
    // keeps the connections; a synchronous one is a single exchange.
    TransferHandle easy{TransferHandle::Reuse::None};
    std::unique_ptr<curl_slist, CurlListDeleter> commands;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool upload = false;

    // Upload data between the stream (writers) and curl's read callback.
    static constexpr std::size_t kBufferLimit = std::size_t{64} * 1024;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> buffer;  // guarded by mutex
    bool streamClosed = false;
    bool paused = false;       // curl waits for data
    bool streamReady = false;  // curl asked for data, or the transfer ended before it did
    bool finished = false;
    std::string error;  // empty on success
    long replyCode = 0;
    std::string listing;  // written by curl's write callback only
    std::function<void()> onStream;
    std::function<void()> onResponse;
    std::atomic<bool> aborted{false};

    /// Main part of a finished transfer's outcome, under mutex.
    void finish(CURLcode result);
};

/// One thread runs every background transfer through a curl multi handle; callbacks run on a
/// small pool of workers of its own. Lives for the rest of the process once first used.
class FtpTransfers {
public:
    static FtpTransfers& instance();
    ~FtpTransfers();

    void start(std::shared_ptr<FtpTransfer> transfer);
    /// Lets a paused transfer go on (data or the end arrived, or it was aborted).
    void resume(std::shared_ptr<FtpTransfer> transfer);
    /// Runs `callback` on a worker; counted until it returns.
    void dispatch(std::function<void()> callback);

    void setConnectionLimit(int connections) noexcept { limit_.store(connections); }
    [[nodiscard]] int connectionLimit() const noexcept { return limit_.load(); }
    void waitIdle();

private:
    FtpTransfers();
    void loop();
    void finished(CURL* easy, CURLcode result);
    /// Records the outcome, hands out the callbacks still owed, and stops counting the transfer.
    void complete(FtpTransfer& transfer, long replyCode, CURLcode result);
    void done();

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::condition_variable idle_;
    int pending_ = 0;  // running transfers and callbacks not yet returned
    bool stopping_ = false;
    std::vector<std::shared_ptr<FtpTransfer>> toStart_;
    std::vector<std::shared_ptr<FtpTransfer>> toResume_;
    std::map<CURL*, std::shared_ptr<FtpTransfer>> running_;  // the loop's thread only
    std::atomic<int> limit_{2};
    WorkerPool callbacks_{8};
    std::thread thread_;
};

}  // namespace engine::detail
