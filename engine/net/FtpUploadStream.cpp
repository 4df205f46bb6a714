// The upload stream: bytes handed to the transfer's buffer, with the writer held back while the
// buffer is full.
#include "engine/net/FtpUploadStream.h"

#include <algorithm>

#include "engine/net/FtpRequest.h"
#include "engine/net/detail/FtpTransfers.h"

namespace engine {

using detail::FtpTransfer;
using detail::FtpTransfers;

FtpUploadStream::FtpUploadStream(std::shared_ptr<FtpTransfer> transfer)
    : transfer_(std::move(transfer)) {}

// A stream left unclosed marks its transfer aborted, unless the transfer has already finished. The
// flag is set under the mutex, and resume() is called only after the inner block has released it.
FtpUploadStream::~FtpUploadStream() {
    if (closed_) return;
    {
        std::lock_guard lock(transfer_->mutex);
        if (transfer_->finished) return;
        transfer_->aborted = true;
    }
    FtpTransfers::instance().resume(transfer_);
}

void FtpUploadStream::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    FtpTransfer& t = *transfer_;
    if (closed_) throw FtpError("the upload stream is closed");
    while (size > 0) {
        bool wake = false;
        {
            std::unique_lock lock(t.mutex);
            // Sleeps until there is room or the transfer has ended; without the two end flags a
            // writer could wait for space that never comes. Abort is tested first afterwards, so
            // it wins when both flags are set.
            t.changed.wait(lock, [&t] {
                return t.buffer.size() < FtpTransfer::kBufferLimit || t.finished ||
                       t.aborted.load();
            });
            if (t.aborted.load()) throw FtpError("the request was aborted");
            if (t.finished)
                throw FtpError(t.error.empty()
                                   ? "the server ended the upload before all data was sent"
                                   : t.error,
                               t.replyCode);
            // Takes only what fits: with a limit of 65536 and 60000 bytes buffered, a write of
            // 10000 adds 5536 and loops for the other 4464.
            const std::size_t take = std::min(size, FtpTransfer::kBufferLimit - t.buffer.size());
            t.buffer.insert(t.buffer.end(), bytes, bytes + take);
            bytes += take;
            size -= take;
            // Read and cleared in one locked step, so that one pause leads to one resume() from
            // here.
            wake = t.paused;
            t.paused = false;
        }
        if (wake) FtpTransfers::instance().resume(transfer_);
    }
}

void FtpUploadStream::close() noexcept {
    if (closed_) return;
    closed_ = true;
    bool wake = false;
    {
        std::lock_guard lock(transfer_->mutex);
        transfer_->streamClosed = true;
        wake = transfer_->paused;
        transfer_->paused = false;
    }
    if (wake) FtpTransfers::instance().resume(transfer_);
}

}  // namespace engine
