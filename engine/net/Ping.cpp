// ICMP echo over Linux sockets, and the ping object that runs it on a worker.
#include "engine/net/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/frame/FrameLoop.h"

namespace engine {

// State that outlives the ping: the ping, the worker's job and the posted completion each hold a
// shared pointer, and the last one frees it. Address and backend are set before the job starts and
// not changed later, so the worker reads them without a lock; the cancel flag is atomic because
// both threads use it.
struct Ping::Exchange {
    std::string address;
    std::shared_ptr<PingBackend> backend;
    std::atomic<bool> cancelled{false};
    Ping* owner = nullptr;  // main thread only
};

namespace {

// Owns one descriptor and closes it once. A moved-from object holds -1, which the destructor
// skips, so a socket can be returned from a function without being closed on the way.
class Socket {
public:
    explicit Socket(int fd) noexcept : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket& operator=(Socket&&) = delete;
    [[nodiscard]] int fd() const noexcept { return fd_; }
    [[nodiscard]] bool valid() const noexcept { return fd_ >= 0; }

private:
    int fd_;
};

// The Internet checksum: big-endian 16-bit words are summed, an odd last byte counts as the high
// half of a word, and carries are folded back in before the result is inverted. For the words FFFF
// and 0002 the sum is 10001, which folds to 0002 and gives FFFD.
std::uint16_t checksum(const std::uint8_t* data, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2 != 0) sum += static_cast<std::uint32_t>(data[length - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Gives each echo its own number, so that a late reply to an earlier ping is not taken for this
// one. It is atomic because several workers may ping at once, and it wraps from 65535 to 0.
std::uint16_t nextSequence() {
    static std::atomic<std::uint16_t> sequence{static_cast<std::uint16_t>(::getpid())};
    return sequence.fetch_add(1);
}

constexpr std::size_t kPayload = 32;

// The datagram kind needs no privilege but the kernel may refuse it; the kernel then owns the
// identifier and filters replies for us. A raw socket sees every ICMP packet, so we filter.
Socket openIcmpSocket(bool& raw, std::string& error) {
    Socket datagram(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (datagram.valid()) {
        raw = false;
        return datagram;
    }
    // Kept now because the second socket() call may overwrite errno, and the message reports both
    // reasons.
    int datagramErrno = errno;
    Socket rawSocket(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!rawSocket.valid())
        error = std::string("Cannot open an ICMP socket: datagram: ") +
                std::strerror(datagramErrno) + ", raw: " + std::strerror(errno);
    raw = true;
    return rawSocket;
}

}  // namespace

Result<std::uint32_t> IcmpPingBackend::echo(const std::string& address,
                                            std::chrono::milliseconds limit,
                                            const std::atomic<bool>& cancelled) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return Failure{"Not an IPv4 address: " + address};

    bool raw = false;
    std::string error;
    Socket socket = openIcmpSocket(raw, error);
    if (!socket.valid()) return Failure{error};

    std::uint16_t sequence = nextSequence();
    std::uint16_t identifier = static_cast<std::uint16_t>(::getpid() ^ (sequence << 3));
    std::array<std::uint8_t, sizeof(icmphdr) + kPayload> packet{};
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.code = 0;
    header.un.echo.id = htons(identifier);
    header.un.echo.sequence = htons(sequence);
    std::memcpy(packet.data(), &header, sizeof header);
    for (std::size_t i = 0; i < kPayload; ++i)
        packet[sizeof header + i] = static_cast<std::uint8_t>('A' + i % 26);
    std::uint16_t sum = htons(checksum(packet.data(), packet.size()));
    std::memcpy(packet.data() + offsetof(icmphdr, checksum), &sum, sizeof sum);

    auto sentAt = std::chrono::steady_clock::now();
    if (::sendto(socket.fd(), packet.data(), packet.size(), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0) {
        return Failure{std::string("Cannot send the echo request: ") + std::strerror(errno)};
    }

    auto deadline = sentAt + limit;
    std::array<std::uint8_t, 1500> reply{};
    while (!cancelled.load(std::memory_order_relaxed)) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return Failure{"No echo reply from " + address + " within " +
                           std::to_string(limit.count()) + " ms"};
        // Short slices so that a cancelled ping frees its worker quickly.
        auto slice = std::min<std::chrono::milliseconds>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                std::chrono::milliseconds(1),
            std::chrono::milliseconds(100));
        pollfd waiting{socket.fd(), POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(slice.count()));
        if (ready < 0 && errno != EINTR) {
            return Failure{std::string("Cannot wait for the echo reply: ") + std::strerror(errno)};
        }
        if (ready <= 0) continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        auto n = ::recvfrom(socket.fd(), reply.data(), reply.size(), 0,
                            reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0) continue;
        auto receivedAt = std::chrono::steady_clock::now();
        std::size_t offset = 0;
        if (raw) {
            if (static_cast<std::size_t>(n) < sizeof(iphdr)) continue;
            offset = static_cast<std::size_t>(reply[0] & 0x0F) * 4;
        }
        if (static_cast<std::size_t>(n) < offset + sizeof(icmphdr)) continue;
        icmphdr answer{};
        std::memcpy(&answer, reply.data() + offset, sizeof answer);
        if (answer.type != ICMP_ECHOREPLY || ntohs(answer.un.echo.sequence) != sequence) continue;
        if (raw && ntohs(answer.un.echo.id) != identifier) continue;
        if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(receivedAt - sentAt);
        return static_cast<std::uint32_t>(elapsed.count());
    }
    return Failure{"The ping of " + address + " was stopped"};
}

namespace {

// Returns a reference so that setBackend() can assign through it. A running ping holds its own
// pointer to the backend it started with, so a replacement affects later pings only.
std::shared_ptr<PingBackend>& currentBackend() {
    static std::shared_ptr<PingBackend> backend = std::make_shared<IcmpPingBackend>();
    return backend;
}

}  // namespace

void Ping::setBackend(std::shared_ptr<PingBackend> backend) {
    currentBackend() = backend ? std::move(backend) : std::make_shared<IcmpPingBackend>();
}

std::shared_ptr<PingBackend> Ping::backend() {
    return currentBackend();
}

Ping::Ping(std::string address) : address_(std::move(address)) {
    auto& engine = FrameLoop::instance();
    exchange_ = std::make_shared<Exchange>();
    exchange_->address = address_;
    exchange_->backend = currentBackend();
    exchange_->owner = this;
    engine.workers().run([x = exchange_, &queue = engine.mainThreadQueue()] {
        Result<std::uint32_t> reply = x->backend->echo(x->address, kReplyLimit, x->cancelled);
        if (x->cancelled) return;
        queue.post([x, reply = std::move(reply)] {
            if (Ping* ping = x->owner) ping->result_ = reply;
        });
    });
}

const std::string& Ping::error() const noexcept {
    static const std::string kNone;
    return result_ ? result_->error() : kNone;
}

// The flag ends the worker's wait at its next check, and the cleared owner turns a completion
// already queued into a no-op. The destructor does not wait for the worker.
Ping::~Ping() {
    exchange_->cancelled = true;
    exchange_->owner = nullptr;
}

}  // namespace engine
