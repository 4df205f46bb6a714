// A blocking IPv4 TCP connection with time-outs, for the clients that speak a protocol on raw
// sockets (the socket FTP client).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <system_error>

#include "engine/log/Error.h"

namespace engine {

/// A socket operation failed; `code()` is the system's reason (std::errc::timed_out when a
/// time-out ran out, std::errc::connection_reset when the peer went away...).
class SocketError : public Error {
public:
    /// The failed operation `what` and the system's reason; the text is both, "what: reason".
    SocketError(const std::string& what, std::error_code code)
        : Error(what + ": " + code.message()), code_(code) {}
    /// The system's reason.
    [[nodiscard]] std::error_code code() const noexcept { return code_; }

private:
    std::error_code code_;
};

/// One TCP connection to a numeric IPv4 address. Every wait is bounded: connect() by its own
/// limit, sends and receives by the time-outs of setTimeouts() (none until set). Failures throw
/// SocketError; the socket closes with the object.
///
/// \code
///   engine::TcpSocket socket;
///   socket.connect("127.0.0.1", 21, std::chrono::milliseconds(3000));
///   socket.setTimeouts(std::chrono::milliseconds(3000));
///   socket.sendAll("QUIT\r\n");
///   char buffer[512];
///   std::size_t n = socket.receive(buffer, sizeof buffer);   // 0: the peer closed
/// \endcode
class TcpSocket {
public:
    /// The unit of every limit and time-out.
    using Milliseconds = std::chrono::milliseconds;

    /// A closed socket; connect() opens it.
    TcpSocket() = default;
    ~TcpSocket() { close(); }
    /// Takes over `other`'s connection, leaving `other` closed; assigning closes this socket's own
    /// connection first.
    /// @{
    TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    /// @}
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    /// True when `text` is a dotted IPv4 address ("192.0.2.5"); host names are not.
    [[nodiscard]] static bool isIpv4Address(const std::string& text) noexcept;

    /// Connects to `address`:`port` (a numeric IPv4 address), giving up after `limit`. An open
    /// socket is closed first. Throws SocketError, with std::errc::invalid_argument for an
    /// address that is not numeric IPv4 or a port outside 1-65535.
    void connect(const std::string& address, int port, Milliseconds limit);
    /// Send and receive time-outs of every later operation (0 = wait for ever).
    void setTimeouts(Milliseconds timeout);
    /// Sends small writes at once instead of gathering them (for request and reply exchanges;
    /// off by default, which suits bulk data).
    void setNoDelay(bool noDelay);

    /// Sends every byte; throws SocketError when not connected, on a network error, and when the
    /// send time-out passes.
    void sendAll(const void* data, std::size_t size);
    /// Sends every byte of `text`, as above.
    void sendAll(const std::string& text) { sendAll(text.data(), text.size()); }
    /// Receives up to `size` bytes as they come; 0 means the peer closed the connection. Throws
    /// SocketError when not connected, on a network error, and when the receive time-out passes.
    [[nodiscard]] std::size_t receive(void* data, std::size_t size);
    /// Like receive, but waits at most until `deadline` (the receive time-out does not apply);
    /// throws SocketError as receive does, with std::errc::timed_out once the deadline passes.
    [[nodiscard]] std::size_t receiveBefore(void* data, std::size_t size,
                                            std::chrono::steady_clock::time_point deadline);

    /// The numeric address of the peer ("127.0.0.1"); throws when not connected.
    [[nodiscard]] std::string peerAddress() const;

    /// Whether the socket holds a connection (from connect() until close()), and closing it;
    /// closing a closed socket does nothing.
    /// @{
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    void close() noexcept;
    /// @}

private:
    int fd_ = -1;
};

}  // namespace engine
