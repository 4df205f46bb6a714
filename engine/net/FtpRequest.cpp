// FTP requests: the address, the libcurl handle each request runs on, and the synchronous and
// background ways of running it.
#include "engine/net/FtpRequest.h"

#include <cstring>
#include <mutex>

#include "engine/net/detail/FtpTransfers.h"

namespace engine {
namespace {

using detail::FtpTransfer;
using detail::FtpTransfers;

// Lets a unique_ptr own the parsed address, so create() frees it on its throwing paths too.
struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { detail::Curl::urlCleanup(url); }
};

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// The path with every byte that cannot stand in a URL path escaped; valid escapes stay.
std::string escapePath(const std::string& path) {
    // '%' is missing because it is judged separately below. '?' and '#' are missing too, so they
    // are escaped and stay part of the file name instead of starting a query or fragment.
    static const char* const allowed = "-._~!$&'()*+,;=:@/";
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // strchr also finds the terminating zero of its list, so without the c != 0 test a zero
        // byte would pass as allowed.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || (c != 0 && std::strchr(allowed, c) != nullptr);
        // A '%' stays only when two hex digits follow: "a%20b" is kept as it is, while "100%"
        // becomes "100%25".
        const bool escape =
            c == '%' && i + 2 < path.size() && isHex(path[i + 1]) && isHex(path[i + 2]);
        if (plain || escape) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

/// The part as text; false when curl cannot give it (a path whose escapes decode to control
/// characters, for one).
bool urlPart(CURLU* url, CURLUPart part, unsigned flags, std::string& result) {
    char* text = nullptr;
    // The text is allocated by libcurl and must go back through its own free function once copied.
    if (detail::Curl::urlGet(url, part, &text, flags) != CURLUE_OK || text == nullptr) return false;
    result = text;
    detail::Curl::freeMemory(text);
    return true;
}

// libcurl's read callback for uploads. Its first call serves as the sign that the upload is open;
// after that it hands out buffered bytes, pauses while there are none, and ends the file once the
// stream is closed.
std::size_t onRead(char* out, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<FtpTransfer*>(user);
    std::function<void()> ready;
    std::size_t n = 0;
    {
        std::lock_guard lock(t.mutex);
        if (t.aborted.load()) return CURL_READFUNC_ABORT;
        // The server has taken the upload: the writer may start.
        if (!t.streamReady) {
            t.streamReady = true;
            // Moved out under the lock, so the callback can be dispatched only once, and not until
            // the mutex is free: a callback calling endGetRequestStream locks the same mutex.
            ready = std::move(t.onStream);
        }
        // Buffered bytes are tested before streamClosed, so closing the stream does not drop its
        // tail. With room for 16384 and 20000 bytes waiting, this call takes 16384 and the next
        // 3616.
        if (!t.buffer.empty()) {
            n = std::min(size * count, t.buffer.size());
            std::memcpy(out, t.buffer.data(), n);
            t.buffer.erase(t.buffer.begin(), t.buffer.begin() + static_cast<std::ptrdiff_t>(n));
        } else if (t.streamClosed) {
            n = 0;
        } else {
            // After a pause libcurl does not ask again until the transfer is resumed, so the flag
            // records that it is waiting.
            t.paused = true;
            n = CURL_READFUNC_PAUSE;
        }
        t.changed.notify_all();
    }
    if (ready) FtpTransfers::instance().dispatch(std::move(ready));
    return n;
}

// Returning anything other than the full byte count would make libcurl fail the transfer.
std::size_t onListing(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<FtpTransfer*>(user)->listing.append(data, size * count);
    return size * count;
}

// A nonzero result makes libcurl end the transfer. This is how abort() reaches one that is not
// asking for upload data.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<FtpTransfer*>(user)->aborted.load() ? 1 : 0;
}

}  // namespace

std::shared_ptr<FtpRequest> FtpRequest::create(const std::string& url) {
    if (!detail::Curl::load()) throw FtpError(detail::Curl::error());
    // FTP commands end at a line break, so a name must not carry one. This looks at the raw text,
    // before escapePath would turn a break into an escape; the check after decoding catches those
    // written as "%0A".
    if (url.find_first_of("\r\n") != std::string::npos)
        throw FtpError("an FTP address may not hold a line break");
    if (url.size() < 6 || strncasecmp(url.c_str(), "ftp://", 6) != 0)
        throw FtpError("not an ftp:// address: " + url);
    const std::size_t pathStart = url.find('/', 6);
    const std::string authority = url.substr(0, pathStart);
    const std::string escaped =
        authority + (pathStart == std::string::npos ? "/" : escapePath(url.substr(pathStart)));

    std::unique_ptr<CURLU, UrlDeleter> parsed(detail::Curl::url());
    if (const CURLUcode rc = detail::Curl::urlSet(parsed.get(), CURLUPART_URL, escaped.c_str(), 0);
        rc != CURLUE_OK)
        throw FtpError("bad ftp address " + url + ": " + detail::Curl::urlStrerror(rc));
    std::string path;
    if (!urlPart(parsed.get(), CURLUPART_PATH, CURLU_URLDECODE, path) ||
        path.find_first_of("\r\n") != std::string::npos)
        throw FtpError("bad ftp address " + url + ": its path does not decode to a plain name");
    // Drops only the slash that separates host and path: "/a/b" becomes "a/b", relative to the
    // login directory.
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    return std::shared_ptr<FtpRequest>(new FtpRequest(url, escaped, std::move(path)));
}

FtpRequest::FtpRequest(std::string url, std::string curlUrl, std::string path)
    : url_(std::move(url)), curlUrl_(std::move(curlUrl)), path_(std::move(path)) {}

FtpRequest::~FtpRequest() = default;

// Names are case-sensitive. makeTransfer treats whatever is neither MKD nor NLST as an upload, so
// a new method needs a branch there as well.
void FtpRequest::setMethod(const std::string& method) {
    if (method != "STOR" && method != "NLST" && method != "MKD")
        throw FtpError("FTP requests know STOR, NLST and MKD, not " + method);
    method_ = method;
}

void FtpRequest::setCredentials(std::string user, std::string password) {
    user_ = std::move(user);
    password_ = std::move(password);
}

// Builds a configured handle without running it. Settings are read here, so changing them later
// does not affect a transfer already made. libcurl keeps raw pointers into the transfer, which
// must therefore outlive the run.
std::shared_ptr<FtpTransfer> FtpRequest::makeTransfer() const {
    auto transfer = std::make_shared<FtpTransfer>();
    CURL* h = transfer->easy.get();
    if (h == nullptr) throw FtpError("cannot make a transfer handle");

    std::string target = curlUrl_;
    if (method_ == "MKD") {
        // Log in at the server's root and make the directory from there.
        target = curlUrl_.substr(0, curlUrl_.find('/', 6)) + "/";
        // libcurl does not copy the command list, so the transfer owns it. The command uses the
        // decoded path, not the escaped one.
        transfer->commands.reset(detail::Curl::slistAppend(nullptr, ("MKD " + path_).c_str()));
        detail::Curl::setopt(h, CURLOPT_QUOTE, transfer->commands.get());
        detail::Curl::setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method_ == "NLST") {
        if (target.back() != '/') target += '/';
        detail::Curl::setopt(h, CURLOPT_DIRLISTONLY, 1L);
    } else {
        transfer->upload = true;
        detail::Curl::setopt(h, CURLOPT_UPLOAD, 1L);
        detail::Curl::setopt(h, CURLOPT_READFUNCTION, &onRead);
        detail::Curl::setopt(h, CURLOPT_READDATA, transfer.get());
        // A negative length means unknown, and libcurl is then told no size.
        if (contentLength_ >= 0)
            detail::Curl::setopt(h, CURLOPT_INFILESIZE_LARGE,
                                 static_cast<curl_off_t>(contentLength_));
    }
    detail::Curl::setopt(h, CURLOPT_URL, target.c_str());
    detail::Curl::setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    detail::Curl::setopt(h, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Keeps libcurl from using signals for timeouts, which is unsuitable with several threads.
    detail::Curl::setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (!user_.empty()) {
        detail::Curl::setopt(h, CURLOPT_USERNAME, user_.c_str());
        detail::Curl::setopt(h, CURLOPT_PASSWORD, password_.c_str());
    }
    // This limit covers the whole transfer, including time an upload spends paused waiting for its
    // writer.
    detail::Curl::setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs_);
    detail::Curl::setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_);
    // The data connection goes to the server we logged in to, whatever address PASV names.
    detail::Curl::setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // "-" selects active mode, with libcurl choosing the local address to announce.
    if (!passive_) detail::Curl::setopt(h, CURLOPT_FTPPORT, "-");
    detail::Curl::setopt(h, CURLOPT_TRANSFERTEXT, binary_ ? 0L : 1L);
    detail::Curl::setopt(h, CURLOPT_FORBID_REUSE, keepAlive_ ? 0L : 1L);
    detail::Curl::setopt(h, CURLOPT_WRITEFUNCTION, &onListing);
    detail::Curl::setopt(h, CURLOPT_WRITEDATA, transfer.get());
    // Progress calls are off by default; without this onProgress would not run.
    detail::Curl::setopt(h, CURLOPT_NOPROGRESS, 0L);
    detail::Curl::setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    detail::Curl::setopt(h, CURLOPT_XFERINFODATA, transfer.get());
    return transfer;
}

// Runs the transfer on the calling thread and blocks until it ends. Keeping transfer_ afterwards
// is what refuses a second run.
FtpResponse FtpRequest::getResponse() {
    if (method_ == "STOR") throw FtpError("an upload sends its data through beginGetRequestStream");
    if (aborted_) throw FtpError("the request was aborted");
    if (transfer_) throw FtpError("the request has already run");
    transfer_ = makeTransfer();
    const CURLcode result = transfer_->easy.perform();
    long code = 0;
    detail::Curl::getinfo(transfer_->easy.get(), CURLINFO_RESPONSE_CODE, &code);
    std::lock_guard lock(transfer_->mutex);
    transfer_->replyCode = code;
    transfer_->finish(result);
    if (!transfer_->error.empty()) throw FtpError(transfer_->error, code);
    return FtpResponse{code, transfer_->listing};
}

void FtpRequest::beginGetRequestStream(std::function<void()> callback) {
    if (method_ != "STOR") throw FtpError("only an upload (STOR) has a request stream");
    if (aborted_) throw FtpError("the request was aborted");
    if (transfer_) throw FtpError("the request has already started");
    transfer_ = makeTransfer();
    // Set before start(), since onRead may take the callback as soon as the transfer runs.
    transfer_->onStream = std::move(callback);
    FtpTransfers::instance().start(transfer_);
}

std::unique_ptr<FtpUploadStream> FtpRequest::endGetRequestStream() {
    if (!transfer_ || !transfer_->upload) throw FtpError("no upload has been started");
    std::unique_lock lock(transfer_->mutex);
    transfer_->changed.wait(lock, [this] { return transfer_->streamReady; });
    if (transfer_->finished && !transfer_->error.empty())
        throw FtpError(transfer_->error, transfer_->replyCode);
    lock.unlock();
    return std::make_unique<FtpUploadStream>(transfer_);
}

void FtpRequest::beginGetResponse(std::function<void()> callback) {
    if (aborted_) throw FtpError("the request was aborted");
    if (!transfer_) {
        if (method_ == "STOR") throw FtpError("an upload starts with beginGetRequestStream");
        transfer_ = makeTransfer();
        transfer_->onResponse = std::move(callback);
        FtpTransfers::instance().start(transfer_);
        return;
    }
    {
        // Testing finished and storing the callback under one lock leaves no gap in which the
        // transfer could finish and miss it.
        std::lock_guard lock(transfer_->mutex);
        if (!transfer_->finished) {
            transfer_->onResponse = std::move(callback);
            return;
        }
    }
    FtpTransfers::instance().dispatch(std::move(callback));
}

// Blocks until the transfer has finished. A successful upload gets there only after its stream is
// closed, because onRead pauses while the stream is open and empty.
FtpResponse FtpRequest::endGetResponse() {
    if (!transfer_) throw FtpError("the request has not been started");
    std::unique_lock lock(transfer_->mutex);
    transfer_->changed.wait(lock, [this] { return transfer_->finished; });
    if (!transfer_->error.empty()) throw FtpError(transfer_->error, transfer_->replyCode);
    return FtpResponse{transfer_->replyCode, transfer_->listing};
}

// Before a start this only sets a flag that makes later starts throw; after the finish it does
// nothing.
void FtpRequest::abort() {
    if (!transfer_) {
        aborted_ = true;
        return;
    }
    {
        std::lock_guard lock(transfer_->mutex);
        if (transfer_->finished) return;
        transfer_->aborted = true;
        transfer_->changed.notify_all();
    }
    // A paused upload does not call onRead, so it is resumed to let it notice the abort.
    FtpTransfers::instance().resume(transfer_);
}

// The limit belongs to the shared FtpTransfers instance, not to one request. Values below 1 become
// 1.
void FtpRequest::setConnectionLimit(int connections) {
    FtpTransfers::instance().setConnectionLimit(connections < 1 ? 1 : connections);
}

int FtpRequest::connectionLimit() {
    return FtpTransfers::instance().connectionLimit();
}

void FtpRequest::waitIdle() {
    FtpTransfers::instance().waitIdle();
}

}  // namespace engine
