// Blocking TCP on POSIX sockets: the connect limit through a non-blocking connect and poll, the
// time-outs through the socket's own send and receive time-outs.
#include "engine/net/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// Call it straight after the failed system call, before anything else can change errno.
std::error_code lastError() {
    // A time-out of the socket's own shows as "would block": say what it is.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return std::make_error_code(std::errc::timed_out);
    return {errno, std::generic_category()};
}

// Never negative, because poll() takes a negative time-out as no limit. Less than a millisecond
// rounds down to 0, which makes poll() look once and return.
int remainingMs(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

/// Waits for `events` on `fd`; false when the time ran out.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    // The time left is worked out anew on each round, so a wait interrupted by signals still ends
    // at the same deadline. A true result may also mean an error or a hang-up on the socket, so
    // callers must find out the outcome themselves.
    for (;;) {
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) throw SocketError("poll", lastError());
    }
}

}  // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Without this test a self-assignment would close the descriptor and lose the connection.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool TcpSocket::isIpv4Address(const std::string& text) noexcept {
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// The socket is non-blocking only while connecting, which lets poll() enforce the limit. It is
// made blocking again at the end, since sendAll() and receive() rely on calls that wait, bounded
// by the socket's own time-outs.
void TcpSocket::connect(const std::string& address, int port, Milliseconds limit) {
    close();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // The port is checked before it is narrowed to 16 bits, where 70000 would silently become
    // 4464.
    if (port < 1 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        throw SocketError("connect to " + address + ":" + std::to_string(port),
                          std::make_error_code(std::errc::invalid_argument));
    target.sin_port = htons(static_cast<std::uint16_t>(port));

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) throw SocketError("socket", lastError());
    // Stored at once so that close() on the failure paths below releases it.
    fd_ = fd;
    const std::string what = "connect to " + address + ":" + std::to_string(port);
    auto deadline = std::chrono::steady_clock::now() + limit;
    // A result of 0 means the connection was made immediately, and the wait is skipped.
    // EINPROGRESS is the normal case for a non-blocking connect; any other error is final.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        if (errno != EINPROGRESS) {
            // Read before close(), which may change errno.
            auto code = lastError();
            close();
            throw SocketError(what, code);
        }
        if (!waitFor(fd, POLLOUT, deadline)) {
            close();
            throw SocketError(what, std::make_error_code(std::errc::timed_out));
        }
        // Becoming writable only says that the attempt is over. SO_ERROR tells how it ended: 0 for
        // connected, otherwise the reason, such as a refusal.
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            close();
            throw SocketError(what, {error, std::generic_category()});
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

void TcpSocket::setNoDelay(bool noDelay) {
    int value = noDelay ? 1 : 0;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value);
}

// Splits the time into seconds and microseconds: 2500 ms becomes 2 s and 500000 us. The options
// belong to the current descriptor and connect() opens a new one, so call this after each
// connect().
void TcpSocket::setTimeouts(Milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

void TcpSocket::sendAll(const void* data, std::size_t size) {
    if (fd_ < 0) throw SocketError("send", std::make_error_code(std::errc::not_connected));
    const char* bytes = static_cast<const char*>(data);
    // send() may take only part of the data, so the loop goes on from the first unsent byte. The
    // time-out applies to each call and not to the whole, and after an exception some bytes may
    // already have gone out.
    while (size > 0) {
        // With MSG_NOSIGNAL, writing to a connection the peer has closed gives an error to throw
        // instead of a SIGPIPE, which would end the process by default.
        ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SocketError("send", lastError());
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Returns after one successful read, so a message may arrive in pieces and the caller must put
// them together. Asking for 0 bytes also returns 0, which then does not mean that the peer closed.
std::size_t TcpSocket::receive(void* data, std::size_t size) {
    if (fd_ < 0) throw SocketError("receive", std::make_error_code(std::errc::not_connected));
    for (;;) {
        ssize_t n = ::recv(fd_, data, size, 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw SocketError("receive", lastError());
    }
}

std::size_t TcpSocket::receiveBefore(void* data, std::size_t size,
                                     std::chrono::steady_clock::time_point deadline) {
    if (fd_ < 0) throw SocketError("receive", std::make_error_code(std::errc::not_connected));
    // Once poll() reports the socket ready, the receive() below normally returns at once with
    // data, the end of the stream or the error.
    if (!waitFor(fd_, POLLIN, deadline))
        throw SocketError("receive", std::make_error_code(std::errc::timed_out));
    return receive(data, size);
}

std::string TcpSocket::peerAddress() const {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        throw SocketError("peer address", std::make_error_code(std::errc::not_connected));
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return text;
}

void TcpSocket::close() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        // Marks the socket closed, so a second close() or the destructor does not close a
        // descriptor number the system may have reused.
        fd_ = -1;
    }
}

}  // namespace engine
