// The background FTP transfers: one curl multi handle driven by one thread, and the workers the
// completion callbacks run on.
#include "engine/net/detail/FtpTransfers.h"

#include "engine/log/Log.h"

namespace engine::detail {

void FtpTransfer::finish(CURLcode result) {
    finished = true;
    if (aborted.load()) {
        error = "the request was aborted";
    } else if (result != CURLE_OK) {
        error = errorBuffer[0] != '\0' ? std::string(errorBuffer)
                                       : std::string(Curl::easyStrerror(result));
    }
}

FtpTransfers& FtpTransfers::instance() {
    static FtpTransfers transfers;
    return transfers;
}

FtpTransfers::FtpTransfers() {
    // Callbacks log; the log's own state must outlive this object at exit, so it has to be made
    // first (statics end in the reverse order of their making).
    Log::removeMessageReceived(0);
    // Requests load libcurl before they get here; setting the connection limit or waiting for
    // idle may come first, and then finds no transfer loop to wait for.
    if (Curl::load()) multi_ = Curl::multiInit();
    if (multi_ != nullptr) thread_ = std::thread([this] { loop(); });
}

FtpTransfers::~FtpTransfers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (multi_ != nullptr) Curl::multiWakeup(multi_);
    }
    if (thread_.joinable()) thread_.join();
    // Callbacks still queued run now; anything they start fails at once (see start()).
    callbacks_.waitIdle();
    if (multi_ != nullptr) Curl::multiCleanup(multi_);
}

void FtpTransfers::start(std::shared_ptr<FtpTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        ++pending_;
        if (!stopping_ && multi_ != nullptr) {
            toStart_.push_back(std::move(transfer));
            Curl::multiWakeup(multi_);
            return;
        }
    }
    // Shutting down, or libcurl could not make the transfer loop: the transfer ends before it
    // began.
    if (multi_ == nullptr) {
        complete(*transfer, 0, CURLE_FAILED_INIT);
        return;
    }
    transfer->aborted = true;
    complete(*transfer, 0, CURLE_ABORTED_BY_CALLBACK);
}

void FtpTransfers::resume(std::shared_ptr<FtpTransfer> transfer) {
    std::lock_guard lock(mutex_);
    // Once stopping, the loop aborts every transfer itself and the multi handle may be gone.
    if (stopping_ || multi_ == nullptr) return;
    toResume_.push_back(std::move(transfer));
    Curl::multiWakeup(multi_);
}

void FtpTransfers::dispatch(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        ++pending_;
    }
    callbacks_.run([this, callback = std::move(callback)] {
        try {
            callback();
        } catch (...) {
            Log::exception(std::current_exception());
        }
        done();
    });
}

void FtpTransfers::done() {
    std::lock_guard lock(mutex_);
    if (--pending_ == 0) idle_.notify_all();
}

void FtpTransfers::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
}

void FtpTransfers::finished(CURL* easy, CURLcode result) {
    std::shared_ptr<FtpTransfer> transfer;
    {
        std::lock_guard lock(mutex_);
        auto it = running_.find(easy);
        if (it == running_.end()) return;
        transfer = std::move(it->second);
        running_.erase(it);
    }
    Curl::multiRemoveHandle(multi_, easy);
    long code = 0;
    Curl::getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    complete(*transfer, code, result);
}

void FtpTransfers::complete(FtpTransfer& transfer, long replyCode, CURLcode result) {
    std::function<void()> onStream;
    std::function<void()> onResponse;
    {
        std::lock_guard lock(transfer.mutex);
        transfer.replyCode = replyCode;
        transfer.finish(result);
        // A transfer that ended before it asked for data still owes its stream callback: there
        // the failure (or, for an empty upload, the finished stream) shows.
        if (!transfer.streamReady) {
            transfer.streamReady = true;
            onStream = std::move(transfer.onStream);
        }
        onResponse = std::move(transfer.onResponse);
        transfer.changed.notify_all();
    }
    if (onStream) dispatch(std::move(onStream));
    if (onResponse) dispatch(std::move(onResponse));
    done();
}

void FtpTransfers::loop() {
    long appliedLimit = -1;
    for (;;) {
        std::vector<std::shared_ptr<FtpTransfer>> starts;
        std::vector<std::shared_ptr<FtpTransfer>> resumes;
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            starts.swap(toStart_);
            resumes.swap(toResume_);
            stopping = stopping_;
            if (stopping && starts.empty() && running_.empty()) return;
            for (auto& transfer : starts) running_.emplace(transfer->easy.get(), transfer);
        }
        const long limit = limit_.load();
        if (limit != appliedLimit) {
            Curl::multiSetopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, limit);
            appliedLimit = limit;
        }
        for (auto& transfer : starts) Curl::multiAddHandle(multi_, transfer->easy.get());
        if (stopping) {
            std::lock_guard lock(mutex_);
            for (auto& [easy, transfer] : running_) {
                transfer->aborted = true;
                resumes.push_back(transfer);
            }
        }
        for (auto& transfer : resumes) {
            bool running = false;
            {
                std::lock_guard lock(mutex_);
                running = running_.count(transfer->easy.get()) != 0;
            }
            if (running) Curl::easyPause(transfer->easy.get(), CURLPAUSE_CONT);
        }
        int stillRunning = 0;
        Curl::multiPerform(multi_, &stillRunning);
        int left = 0;
        while (CURLMsg* message = Curl::multiInfoRead(multi_, &left))
            if (message->msg == CURLMSG_DONE) finished(message->easy_handle, message->data.result);
        Curl::multiPoll(multi_, 1000);
    }
}

}  // namespace engine::detail
