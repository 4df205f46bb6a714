// Internal: the libcurl easy handle of one transfer, and the connections a thread keeps for its
// next transfers. Every libcurl transfer of the engine and of the front gets its handle here.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/net/detail/Curl.h"

namespace engine::detail {

/// The easy handle of one transfer: made fresh for it and cleaned up with it, never reset for
/// another. Nothing a transfer leaves in its handle can reach the next one: libcurl 7.88 keeps a
/// pointer to the last header it parsed across a reset, and a response whose first header line
/// is folded (starts with a blank) then extends that freed header and frees it twice.
///
/// What makes the next transfer fast lives apart from the handle, chosen when it is made:
/// - Reuse::ThisThread: perform() runs the transfer through the calling thread's multi handle,
///   whose connection and name caches outlive the transfer (and a share handle keeps its TLS
///   sessions), so that the thread's next transfer to the same server goes over the same
///   connection. Make and perform such a handle on the same thread: each thread has caches of
///   its own, because libcurl cannot share one connection cache between threads that run
///   transfers at the same time. They are closed when the thread ends.
/// - Reuse::None: the handle keeps its own caches, which go with it (a one-off exchange); or it
///   is added to a multi handle of the caller's, which shares connections among its transfers.
///
/// libcurl must be loaded (Curl::load()) before a handle is made.
///
/// \code
///   if (!Curl::load()) return fail(Curl::error());
///   TransferHandle handle(TransferHandle::Reuse::ThisThread);
///   if (!handle) return fail("Cannot create a transfer handle");
///   Curl::setopt(handle.get(), CURLOPT_URL, url.c_str());
///   const CURLcode result = handle.perform();
/// \endcode
class TransferHandle {
public:
    enum class Reuse { ThisThread, None };

    explicit TransferHandle(Reuse reuse);
    ~TransferHandle();
    TransferHandle(TransferHandle&& other) noexcept : handle_(other.handle_), reuse_(other.reuse_) {
        other.handle_ = nullptr;
    }
    TransferHandle& operator=(TransferHandle&& other) noexcept;
    TransferHandle(const TransferHandle&) = delete;
    TransferHandle& operator=(const TransferHandle&) = delete;

    /// Runs the transfer to its end on this thread and returns libcurl's result; the handle
    /// then still answers getinfo. Not for a handle added to a multi handle of the caller's.
    CURLcode perform();

    /// Null when libcurl could not make a handle (out of memory).
    [[nodiscard]] CURL* get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

private:
    CURL* handle_ = nullptr;
    Reuse reuse_;
};

/// Several transfers at once through this thread's multi handle (their handles made with
/// Reuse::ThisThread), over its connections: at most `connectionsPerHost` connections to one
/// host, HTTP/2 streams sharing one where the server speaks it. Transfers beyond what the
/// connections take wait in libcurl's queue. One set per thread at a time; the thread runs no
/// other transfer while it lives.
///
/// \code
///   TransferSet set(4);
///   set.add(a.get());
///   set.add(b.get());
///   std::vector<std::pair<CURL*, CURLcode>> ended;
///   while (set.size() > 0) {
///       ended.clear();
///       set.wait(ended);          // at least one, or none after a second
///       for (auto [easy, result] : ended) set.remove(easy);
///   }
/// \endcode
class TransferSet {
public:
    explicit TransferSet(long connectionsPerHost);
    /// Takes out the transfers still running (they end unfinished).
    ~TransferSet();
    TransferSet(const TransferSet&) = delete;
    TransferSet& operator=(const TransferSet&) = delete;

    /// False when libcurl refuses it (no memory): run it alone instead.
    bool add(CURL* easy);
    void remove(CURL* easy) noexcept;
    [[nodiscard]] std::size_t size() const noexcept { return added_.size(); }
    /// Drives the transfers until at least one ends, or a second has passed; appends each
    /// ended transfer with its result. False when libcurl failed (out of memory).
    bool wait(std::vector<std::pair<CURL*, CURLcode>>& ended);

private:
    CURLM* multi_;
    std::vector<CURL*> added_;
};

}  // namespace engine::detail
