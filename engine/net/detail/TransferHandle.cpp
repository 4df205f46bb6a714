// Fresh easy handles, and the per-thread multi handle that keeps their connections.
#include "engine/net/detail/TransferHandle.h"

#include <algorithm>

namespace engine::detail {
namespace {

/// One thread's multi handle, whose connection and name caches its transfers share, and a share
/// handle for their TLS sessions (which a multi handle leaves with each easy handle). Only its
/// own thread's transfers use them, one at a time, so they need no locks.
class ThreadTransfers {
public:
    ThreadTransfers() : multi_(Curl::multiInit()), share_(Curl::shareInit()) {
        if (share_ != nullptr)
            Curl::shareSetopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~ThreadTransfers() {
        // Closes the connections still open. Every handle that ran here was removed when its
        // transfer ended.
        if (multi_ != nullptr) Curl::multiCleanup(multi_);
        if (share_ != nullptr) Curl::shareCleanup(share_);
    }
    ThreadTransfers(const ThreadTransfers&) = delete;
    ThreadTransfers& operator=(const ThreadTransfers&) = delete;

    [[nodiscard]] CURLSH* share() const noexcept { return share_; }
    [[nodiscard]] CURLM* multi() const noexcept { return multi_; }

    CURLcode run(CURL* easy) {
        // Without a multi handle (no memory for it) the transfer still runs, on a connection of
        // its own.
        if (multi_ == nullptr || Curl::multiAddHandle(multi_, easy) != CURLM_OK)
            return Curl::easyPerform(easy);
        const CURLcode result = driveToEnd(easy);
        Curl::multiRemoveHandle(multi_, easy);
        return result;
    }

private:
    CURLcode driveToEnd(CURL* easy) {
        for (;;) {
            int running = 0;
            if (Curl::multiPerform(multi_, &running) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
            int left = 0;
            while (CURLMsg* message = Curl::multiInfoRead(multi_, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                    return message->data.result;
            if (running == 0) return CURLE_FAILED_INIT;  // ended without saying how
            // libcurl's own timers (time-outs, retries) shorten the wait as they need.
            Curl::multiPoll(multi_, 1000);
        }
    }

    CURLM* multi_;
    CURLSH* share_;
};

ThreadTransfers& threadTransfers() {
    thread_local ThreadTransfers transfers;
    return transfers;
}

}  // namespace

TransferHandle::TransferHandle(Reuse reuse) : handle_(Curl::easyInit()), reuse_(reuse) {
    if (handle_ != nullptr && reuse == Reuse::ThisThread)
        if (CURLSH* share = threadTransfers().share()) Curl::setopt(handle_, CURLOPT_SHARE, share);
}

TransferHandle::~TransferHandle() {
    if (handle_ != nullptr) Curl::easyCleanup(handle_);
}

TransferHandle& TransferHandle::operator=(TransferHandle&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) Curl::easyCleanup(handle_);
        handle_ = other.handle_;
        reuse_ = other.reuse_;
        other.handle_ = nullptr;
    }
    return *this;
}

CURLcode TransferHandle::perform() {
    if (handle_ == nullptr) return CURLE_FAILED_INIT;
    return reuse_ == Reuse::ThisThread ? threadTransfers().run(handle_)
                                       : Curl::easyPerform(handle_);
}

TransferSet::TransferSet(long connectionsPerHost) : multi_(threadTransfers().multi()) {
    if (multi_ == nullptr) return;
    Curl::multiSetopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, std::max(1L, connectionsPerHost));
    Curl::multiSetopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
}

TransferSet::~TransferSet() {
    for (CURL* easy : added_) Curl::multiRemoveHandle(multi_, easy);
    // The thread's single transfers, one at a time, need no limit.
    if (multi_ != nullptr) Curl::multiSetopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 0L);
}

bool TransferSet::add(CURL* easy) {
    if (multi_ == nullptr || Curl::multiAddHandle(multi_, easy) != CURLM_OK) return false;
    added_.push_back(easy);
    return true;
}

void TransferSet::remove(CURL* easy) noexcept {
    const auto it = std::find(added_.begin(), added_.end(), easy);
    if (it == added_.end()) return;
    Curl::multiRemoveHandle(multi_, easy);
    added_.erase(it);
}

bool TransferSet::wait(std::vector<std::pair<CURL*, CURLcode>>& ended) {
    const std::size_t before = ended.size();
    for (int round = 0; round < 2; ++round) {
        int running = 0;
        if (Curl::multiPerform(multi_, &running) != CURLM_OK) return false;
        int left = 0;
        while (CURLMsg* message = Curl::multiInfoRead(multi_, &left))
            if (message->msg == CURLMSG_DONE)
                ended.emplace_back(message->easy_handle, message->data.result);
        if (ended.size() > before || added_.empty()) return true;
        // libcurl's own timers (time-outs, retries) shorten the wait as they need.
        Curl::multiPoll(multi_, 1000);
    }
    return true;
}

}  // namespace engine::detail
