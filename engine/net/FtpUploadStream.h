// The stream an FTP upload's data is written to while the transfer runs.
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

namespace detail {
struct FtpTransfer;
}

/// Given by FtpRequest::endGetRequestStream. write() hands bytes to the running transfer and
/// blocks while the network has not taken the earlier ones (at most 64 KiB wait in between);
/// close() marks the end of the data. Destroying a stream that was not closed aborts the
/// upload, so a writer that stops half-way never leaves a cut-off file that looks complete.
///
/// write() throws FtpError when the transfer has ended (the server refused more data, the
/// connection broke, the request was aborted). Use from one thread at a time.
///
/// \code
///   // In the callback of FtpRequest::beginGetRequestStream, on an FTP worker:
///   auto stream = request->endGetRequestStream();
///   for (const auto& block : blocks) stream->write(block.data(), block.size());
///   stream->close();   // the upload is complete only once the response confirms it
/// \endcode
class FtpUploadStream {
public:
    /// Made by FtpRequest::endGetRequestStream() for the transfer it started.
    explicit FtpUploadStream(std::shared_ptr<detail::FtpTransfer> transfer);
    ~FtpUploadStream();
    FtpUploadStream(const FtpUploadStream&) = delete;
    FtpUploadStream& operator=(const FtpUploadStream&) = delete;

    /// Throws FtpError when the transfer has ended (refused, broken or aborted).
    void write(const void* data, std::size_t size);
    /// Ends the data; later calls do nothing. Never throws: failures show in the response.
    void close() noexcept;

private:
    std::shared_ptr<detail::FtpTransfer> transfer_;
    bool closed_ = false;
};

}  // namespace engine
