// Internal: one GET transfer as a worker runs it, shared by WebRequest (the body in memory) and
// FileDownload (the body streamed into a file).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Md5.h"
#include "engine/platform/AtomicFile.h"

namespace engine::detail {

struct Transfer {
    // Set before the transfer runs.
    std::string url;
    int timeoutSeconds = 0;
    std::uint64_t maxBodySize = 0;
    /// When set, the body goes into this file (made whole or not at all) instead of `body`; the
    /// body of a redirect or of an HTTP error is not written.
    std::filesystem::path destination;
    AtomicWriteOptions fileOptions;
    /// With a destination: the MD5 digest of the file's bytes is taken as they stream in.
    bool digest = false;

    std::atomic<bool> cancelled{false};
    /// A second flag that stops the transfer too (the list it belongs to was dropped); may be null.
    const std::atomic<bool>* listCancelled = nullptr;
    [[nodiscard]] bool isCancelled() const noexcept {
        return cancelled.load(std::memory_order_relaxed) ||
               (listCancelled != nullptr && listCancelled->load(std::memory_order_relaxed));
    }
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};  // 0 while unknown

    // Written by the worker; read by others only after it is done.
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> body;
    /// With a destination: the request succeeded, but the file could not be written.
    std::string writeError;
    bool written = false;  // with a destination: the file is in place
    std::string md5;       // with `digest`, once written: 32 upper-case hex digits

    // Kept while the transfer runs.
    std::string statusLine;  // of the last response, for the error text
    long status = 0;         // of the last response, from its status line
    bool tooLarge = false;
    bool encoded = false;  // the response names a content encoding: its length is not the body's
    std::unique_ptr<AtomicFileWriter> file;
    std::unique_ptr<Md5> hasher;
};

/// Runs `t` on this thread: libcurl for addresses with a scheme (a fresh handle for each
/// transfer; the thread's connections are reused by its next transfer to the same server), the
/// file system for plain paths.
void perform(Transfer& t);

/// Runs transfers that each have a destination, several at once where they are addresses, and
/// calls `ready(i)` on this thread for each in index order as soon as it and every one before
/// it have ended: a transfer's file takes its name only then, so files appear in the order of
/// the list whatever order their bodies arrive in. The addresses go over `connectionsPerHost`
/// lanes, threads with one connection to a host each (kept alive from one request to the next,
/// a few HTTP/2 streams on it where the server speaks it), which write and hash the bodies as
/// they come; plain paths are read on this thread in their turn. Bodies that arrived ahead of an
/// earlier one wait with their files open, a bounded number of them. Stops, leaving the
/// transfers not yet ready unfinished, once `cancelled` is set.
void performInOrder(std::vector<std::unique_ptr<Transfer>>& transfers, long connectionsPerHost,
                    const std::atomic<bool>& cancelled,
                    const std::function<void(std::size_t)>& ready);

}  // namespace engine::detail
