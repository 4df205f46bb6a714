// Internal: one GET transfer as a worker runs it, shared by WebRequest (the body in memory) and
// FileDownload (the body streamed into a file).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

    // Kept while the transfer runs.
    std::string statusLine;  // of the last response, for the error text
    long status = 0;         // of the last response, from its status line
    bool tooLarge = false;
    bool encoded = false;  // the response names a content encoding: its length is not the body's
    std::unique_ptr<AtomicFileWriter> file;
};

/// Runs `t` on this thread: libcurl for addresses with a scheme (a fresh handle for each
/// transfer; the thread's connections are reused by its next transfer to the same server), the
/// file system for plain paths.
void perform(Transfer& t);

}  // namespace engine::detail
