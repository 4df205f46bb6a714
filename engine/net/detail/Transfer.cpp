// One transfer on a worker: libcurl for addresses, the file system for plain paths, the body
// kept in memory or streamed into a file.
#include "engine/net/detail/Transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/net/detail/Curl.h"
#include "engine/net/detail/TransferHandle.h"
#include "engine/platform/Url.h"

namespace engine::detail {
namespace {

std::string limitText(std::uint64_t limit) {
    return "Response body larger than the limit of " + std::to_string(limit) + " bytes";
}

// Takes `n` more bytes of the body; false ends the transfer (over the limit, or the file could
// not be written).
bool deliver(Transfer& t, const char* data, std::size_t n) {
    const std::uint64_t got = t.received.load(std::memory_order_relaxed);
    if (n > t.maxBodySize - std::min<std::uint64_t>(got, t.maxBodySize)) {
        t.tooLarge = true;
        return false;
    }
    if (t.destination.empty()) {
        t.body.insert(t.body.end(), reinterpret_cast<const std::uint8_t*>(data),
                      reinterpret_cast<const std::uint8_t*>(data) + n);
    } else if (t.status < 300) {  // a redirect's or an error's body is not the file
        if (!t.file) {
            t.file = std::make_unique<AtomicFileWriter>(t.destination, t.fileOptions);
            if (t.digest) t.hasher = std::make_unique<Md5>();
        }
        if (!t.file->write(data, n)) {
            t.writeError = t.file->error();
            return false;
        }
        if (t.hasher) t.hasher->update(data, n);
    }
    t.received.store(got + n, std::memory_order_relaxed);
    return true;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    return deliver(t, data, n) ? n : 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        t.statusLine = line;
        const auto space = line.find(' ');
        t.status =
            space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
        // A redirect's body is not the final body.
        t.body.clear();
        t.file.reset();
        t.hasher.reset();
        t.received.store(0, std::memory_order_relaxed);
        t.encoded = false;
    } else if (startsWithNoCase(line, "content-encoding:")) {
        t.encoded = true;
    } else if (startsWithNoCase(line, "content-length:") && !t.encoded) {
        // Room for the whole body at once: no copies while it grows (a limit above the length
        // announced is checked as the body comes).
        const auto length = std::strtoull(line.c_str() + 15, nullptr, 10);
        if (t.destination.empty() && length > 0 && length <= t.maxBodySize) t.body.reserve(length);
    }
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (dltotal > 0)
        t.expected.store(static_cast<std::uint64_t>(dltotal), std::memory_order_relaxed);
    return t.isCancelled() ? 1 : 0;
}

/// "HTTP/1.1 404 Not Found" -> "HTTP 404 Not Found"; "HTTP/2 500" -> "HTTP 500".
std::string httpErrorText(const Transfer& t) {
    std::string text = "HTTP " + std::to_string(t.responseCode);
    auto first = t.statusLine.find(' ');
    if (first != std::string::npos) {
        auto second = t.statusLine.find(' ', first + 1);
        // Appended in place: GCC 12 at -O3 misreads `" " + substr(...)` as an overlapping copy
        // (a -Wrestrict false positive).
        if (second != std::string::npos && second + 1 < t.statusLine.size())
            text.append(" ").append(t.statusLine, second + 1, std::string::npos);
    }
    return text;
}

std::string errorText(const Transfer& t, CURLcode result, const char* errorBuffer) {
    if (errorBuffer[0] != '\0') return errorBuffer;
    // Once a response has begun, libcurl reports a header line it cannot take (a folded line
    // with no header before it to continue, a line without a colon) as a bad argument, which
    // would blame the caller.
    if (result == CURLE_BAD_FUNCTION_ARGUMENT && !t.statusLine.empty())
        return "Malformed header line in the response (" + t.statusLine + ")";
    return Curl::easyStrerror(result);
}

// The file of a transfer with a destination goes in place once the whole body is in it.
void finishFile(Transfer& t) {
    if (t.destination.empty() || !t.file) return;  // no body: nothing is written
    if (t.file->commit()) {
        t.written = true;
        if (t.hasher) t.md5 = t.hasher->hexDigest();
    } else {
        t.writeError = t.file->error();
    }
    t.file.reset();
    t.hasher.reset();
}

// Sets `h` up for `t`: what every GET of the engine asks of libcurl. `url` and `errorBuffer`
// must outlive the transfer.
void configure(Transfer& t, CURL* h, const std::string& url, char* errorBuffer) {
    Curl::setopt(h, CURLOPT_URL, url.c_str());
    Curl::setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl::setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl::setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must never send us to a local file.
    Curl::setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl::setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    Curl::setopt(h, CURLOPT_MAXREDIRS, 10L);
    Curl::setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl::setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl::setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    Curl::setopt(h, CURLOPT_USERAGENT, "LFrame");
    Curl::setopt(h, CURLOPT_TIMEOUT, static_cast<long>(t.timeoutSeconds));
    Curl::setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                 static_cast<curl_off_t>(std::min<std::uint64_t>(t.maxBodySize, INT64_MAX)));
    Curl::setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    Curl::setopt(h, CURLOPT_WRITEDATA, &t);
    Curl::setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    Curl::setopt(h, CURLOPT_HEADERDATA, &t);
    Curl::setopt(h, CURLOPT_NOPROGRESS, 0L);
    Curl::setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    Curl::setopt(h, CURLOPT_XFERINFODATA, &t);
    // A file's body comes in pieces of up to 128 KiB: a write of its own for each, and a bigger
    // piece is fewer of them (16 KiB is libcurl's default).
    if (!t.destination.empty()) Curl::setopt(h, CURLOPT_BUFFERSIZE, 128L * 1024);
    // HTTP/2 where a TLS server offers it, its streams sharing one connection.
    Curl::setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    // Over TLS the handshake says at once whether a connection can carry several streams, so
    // a transfer waits for it rather than open another. In the clear only a first answer would
    // tell, and waiting for it would hold every transfer behind the first.
    if (url.rfind("https:", 0) == 0) Curl::setopt(h, CURLOPT_PIPEWAIT, 1L);
}

// What the transfer came to once libcurl ended it with `result`. Its file is not put in place
// here (finishFile).
void conclude(Transfer& t, CURL* h, CURLcode result, const char* errorBuffer) {
    Curl::getinfo(h, CURLINFO_RESPONSE_CODE, &t.responseCode);
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        t.error = limitText(t.maxBodySize);
        t.body = {};
        return;
    }
    if (!t.writeError.empty()) return;
    if (result != CURLE_OK) {
        t.error = errorText(t, result, errorBuffer);
        return;
    }
    if (t.responseCode >= 400) {
        t.error = httpErrorText(t);
        return;
    }
    t.succeeded = true;
}

void runCurl(Transfer& t) {
    if (!Curl::load()) {
        t.error = Curl::error();
        return;
    }
    // A fresh handle; the worker keeps its connections open for its next transfer.
    TransferHandle handle(TransferHandle::Reuse::ThisThread);
    CURL* h = handle.get();
    if (h == nullptr) {
        t.error = "Cannot create a transfer handle";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string url = toValidUrl(t.url);
    configure(t, h, url, errorBuffer);
    conclude(t, h, handle.perform(), errorBuffer);
    if (t.succeeded) finishFile(t);
}

void copyToFile(Transfer& t, int fd) {
    std::vector<char> buffer(std::size_t{256} << 10);
    while (!t.isCancelled()) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            t.error = "Read error: " + t.url;
            break;
        }
        if (n == 0) {
            t.succeeded = true;
            break;
        }
        if (!deliver(t, buffer.data(), static_cast<std::size_t>(n))) {
            if (t.tooLarge) t.error = limitText(t.maxBodySize);
            break;
        }
    }
    ::close(fd);
    if (t.succeeded) finishFile(t);
}

void readPlainFile(Transfer& t) {
    std::error_code ec;
    std::filesystem::path path(t.url);
    if (!std::filesystem::is_regular_file(path, ec)) {
        t.error = (ec ? ec.message()
                      : std::string(std::filesystem::exists(path) ? "Not a file"
                                                                  : "No such file or directory")) +
                  ": " + t.url;
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        t.error = std::string(std::strerror(errno)) + ": " + t.url;
        return;
    }
    struct stat st {};
    const std::uint64_t size = ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size > t.maxBodySize) {
        ::close(fd);
        t.error = limitText(t.maxBodySize);
        return;
    }
    t.expected.store(size, std::memory_order_relaxed);
    if (!t.destination.empty()) {
        copyToFile(t, fd);
        return;
    }
    // Read straight into the body, in pieces so that a cancel is seen. A file that grew since
    // its size was taken goes on through a buffer, still within the limit.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    t.body.reserve(static_cast<std::size_t>(size));
    while (!t.isCancelled()) {
        const std::size_t at = t.body.size();
        ssize_t n = 0;
        if (at < size) {
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - at));
            t.body.resize(at + want);
            n = ::read(fd, t.body.data() + at, want);
            t.body.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        } else {
            char buffer[64 * 1024];
            n = ::read(fd, buffer, sizeof buffer);
            if (n > 0 && static_cast<std::uint64_t>(n) > t.maxBodySize - at) {
                t.error = limitText(t.maxBodySize);
                break;
            }
            if (n > 0) t.body.insert(t.body.end(), buffer, buffer + n);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            t.error = "Read error: " + t.url;
            break;
        }
        if (n == 0) break;
        t.received.store(t.body.size(), std::memory_order_relaxed);
    }
    ::close(fd);
    if (!t.error.empty()) {
        t.body = {};
        return;
    }
    t.succeeded = !t.isCancelled();
}

// One address of an in-order run, while libcurl fetches it.
struct Running {
    std::size_t index = 0;
    TransferHandle handle{TransferHandle::Reuse::ThisThread};
    std::string url;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

bool isAddress(const Transfer& t) {
    return hasUrlScheme(t.url);
}

// What the lanes of an in-order run and the thread putting the files in place share.
struct InOrderRun {
    std::vector<std::unique_ptr<Transfer>>& transfers;
    const std::atomic<bool>& cancelled;
    std::size_t ahead;  // transfers started but not yet handed on: at most so many

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;       // the next transfer a lane may take
    std::size_t delivered = 0;  // transfers [0, delivered) are handed on
    std::vector<char> ended;    // by index, once its lane is done with it
    bool stop = false;

    [[nodiscard]] bool stopped() const { return stop || cancelled.load(std::memory_order_relaxed); }
    void end(std::size_t i) {
        {
            std::lock_guard lock(mutex);
            ended[i] = 1;
        }
        changed.notify_all();
    }
};

// A lane: a thread with one connection to each host (its own multi handle), taking the next
// transfer of the run once its connection is free. Over HTTP/1.1 a request waits for the one
// before it on its connection, so a lane takes one at a time (one queued behind a slow answer
// would wait for it while the other lanes could have fetched it); once its server answers in
// HTTP/2 it takes up to `streams`, which share the connection. Each transfer's body is written
// and hashed on its lane, so the lanes share that work out between them.
void runLane(InOrderRun& run, std::size_t streams) {
    std::vector<std::unique_ptr<Running>> mine;  // before `set`: it goes after the handles leave
    TransferSet set(1);
    std::vector<std::pair<CURL*, CURLcode>> done;
    std::size_t perLane = 1;
    for (;;) {
        std::vector<std::size_t> taken;
        {
            std::unique_lock lock(run.mutex);
            const auto hasRoom = [&] {
                return run.next < run.transfers.size() && run.next - run.delivered < run.ahead;
            };
            if (mine.empty())
                run.changed.wait_for(lock, std::chrono::milliseconds(100), [&] {
                    return run.stopped() || hasRoom() || run.next >= run.transfers.size();
                });
            if (run.stopped() || (mine.empty() && run.next >= run.transfers.size())) break;
            while (mine.size() + taken.size() < perLane && hasRoom()) {
                const std::size_t i = run.next++;
                // A plain path is read by the thread that puts the files in place, in its turn.
                if (isAddress(*run.transfers[i])) taken.push_back(i);
            }
        }
        for (std::size_t i : taken) {
            Transfer& t = *run.transfers[i];
            auto r = std::make_unique<Running>();
            r->index = i;
            r->url = toValidUrl(t.url);
            if (!r->handle) {
                t.error = "Cannot create a transfer handle";
                run.end(i);
                continue;
            }
            configure(t, r->handle.get(), r->url, r->errorBuffer);
            if (!set.add(r->handle.get())) {
                conclude(t, r->handle.get(), r->handle.perform(), r->errorBuffer);
                run.end(i);
                continue;
            }
            mine.push_back(std::move(r));
        }
        if (mine.empty()) continue;
        done.clear();
        if (!set.wait(done)) {
            // libcurl cannot go on (out of memory): what this lane still runs fails.
            for (auto& r : mine) {
                set.remove(r->handle.get());
                run.transfers[r->index]->error = "Out of memory";
                run.end(r->index);
            }
            mine.clear();
            continue;
        }
        for (const auto& [ended, result] : done) {
            CURL* const easy = ended;  // a binding is not captured by every compiler
            const auto it = std::find_if(mine.begin(), mine.end(),
                                         [easy](const auto& r) { return r->handle.get() == easy; });
            if (it == mine.end()) continue;
            long version = 0;
            Curl::getinfo(easy, CURLINFO_HTTP_VERSION, &version);
            if (version >= CURL_HTTP_VERSION_2_0) perLane = streams;
            set.remove(easy);
            conclude(*run.transfers[(*it)->index], easy, result, (*it)->errorBuffer);
            const std::size_t i = (*it)->index;
            mine.erase(it);
            run.end(i);
        }
    }
    for (auto& r : mine) set.remove(r->handle.get());  // stopped: they end unfinished
}

}  // namespace

void perform(Transfer& t) {
    if (isAddress(t))
        runCurl(t);
    else
        readPlainFile(t);
    if (!t.succeeded) {
        t.file.reset();  // abandons what was written of it
        t.hasher.reset();
    }
}

void performInOrder(std::vector<std::unique_ptr<Transfer>>& transfers, long connectionsPerHost,
                    const std::atomic<bool>& cancelled,
                    const std::function<void(std::size_t)>& ready) {
    const std::size_t count = transfers.size();
    const auto addresses = static_cast<std::size_t>(std::count_if(
        transfers.begin(), transfers.end(), [](const auto& t) { return isAddress(*t); }));
    const auto abandon = [](Transfer& t) {
        t.file.reset();  // what was written of it goes
        t.hasher.reset();
    };
    if (addresses == 0 || !Curl::load()) {
        // Files of this machine only, or no libcurl: one after the other.
        for (std::size_t i = 0; i < count && !cancelled.load(std::memory_order_relaxed); ++i) {
            if (isAddress(*transfers[i])) {
                transfers[i]->error = Curl::error();
            } else {
                perform(*transfers[i]);
            }
            ready(i);
        }
        return;
    }
    // One lane per connection. Bodies that came in ahead of
    // an earlier one keep their unfinished files open until their turn: so many at most,
    // however slow the one they wait for.
    const std::size_t lanes =
        std::min(static_cast<std::size_t>(std::max(1L, connectionsPerHost)), addresses);
    constexpr std::size_t kStreams = 8;
    InOrderRun run{transfers, cancelled, std::max<std::size_t>(lanes * kStreams * 2, 64)};
    run.ended.assign(count, 0);
    std::vector<std::thread> threads;
    threads.reserve(lanes);
    for (std::size_t k = 0; k < lanes; ++k) threads.emplace_back(runLane, std::ref(run), kStreams);

    for (std::size_t i = 0; i < count; ++i) {
        Transfer& t = *transfers[i];
        if (isAddress(t)) {
            std::unique_lock lock(run.mutex);
            while (!run.ended[i] && !cancelled.load(std::memory_order_relaxed))
                run.changed.wait_for(lock, std::chrono::milliseconds(100));
            if (!run.ended[i]) break;  // cancelled
        } else {
            if (cancelled.load(std::memory_order_relaxed)) break;
            perform(t);  // a plain path, read in its turn
        }
        // Its lane is done with it: the file takes its name here, in list order.
        if (t.succeeded && isAddress(t)) finishFile(t);
        if (!t.succeeded) abandon(t);
        ready(i);
        {
            std::lock_guard lock(run.mutex);
            run.delivered = i + 1;
        }
        run.changed.notify_all();
    }
    {
        std::lock_guard lock(run.mutex);
        run.stop = true;
    }
    run.changed.notify_all();
    for (std::thread& thread : threads) thread.join();
    // Cancelled: the transfers not handed on end unfinished.
    std::size_t delivered = 0;
    {
        std::lock_guard lock(run.mutex);
        delivered = run.delivered;
    }
    for (std::size_t i = delivered; i < count; ++i) abandon(*transfers[i]);
}

}  // namespace engine::detail
