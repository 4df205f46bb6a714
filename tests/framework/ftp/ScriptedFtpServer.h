// A tiny FTP server of the tests' own on 127.0.0.1: each connection runs a script that says
// exactly what the server sends and when, for the replies a real server never sends (hostile
// PASV addresses, replies cut into pieces, silence).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lframe::test {

class ScriptedFtpServer {
public:
    /// One control connection, as the script sees it. Every wait gives up after 10 s, so a
    /// client that misbehaves fails its test instead of hanging it.
    class Session {
    public:
        Session(ScriptedFtpServer& server, int fd) : server_(server), fd_(fd) {}
        ~Session() {
            closeData();
            if (listener_ >= 0) ::close(listener_);
        }

        /// False once the client has gone.
        bool send(const std::string& text) { return sendOn(fd_, text); }
        /// The next command line without its CR LF; empty when the client closed or went silent.
        std::string readCommand() {
            for (;;) {
                const std::size_t end = pending_.find("\r\n");
                if (end != std::string::npos) {
                    std::string line = pending_.substr(0, end);
                    pending_.erase(0, end + 2);
                    server_.record(line);
                    return line;
                }
                char buffer[512];
                if (!readable(fd_)) return {};
                const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
                if (n <= 0) return {};
                pending_.append(buffer, static_cast<std::size_t>(n));
            }
        }
        /// Reads one command and sends `reply` (with CR LF added), whatever the command was.
        std::string answer(const std::string& reply) {
            std::string command = readCommand();
            send(reply + "\r\n");
            return command;
        }
        /// Greeting, USER, PASS and the client's TYPE after login.
        void logIn() {
            send("220 scripted ready\r\n");
            answer("331 password please");
            answer("230 logged in");
            answer("200 type set");
        }

        /// Listens for a data connection on `address` (port 0: any free one); the port.
        int listenForData(const std::string& address = "127.0.0.1", int port = 0) {
            listener_ = listenOn(address, port);
            return boundPort(listener_);
        }
        /// "227 Entering Passive Mode (a,b,c,d,p1,p2)" naming `address` and `port`.
        static std::string pasvReply(const std::string& address, int port) {
            std::string numbers = address;
            for (char& c : numbers)
                if (c == '.') c = ',';
            return "227 Entering Passive Mode (" + numbers + "," + std::to_string(port / 256) +
                   "," + std::to_string(port % 256) + ")";
        }
        /// Accepts the client's data connection; false when none came.
        bool acceptData() {
            if (listener_ < 0 || !readable(listener_)) return false;
            data_ = ::accept(listener_, nullptr, nullptr);
            return data_ >= 0;
        }
        void sendData(const std::string& bytes) { sendOn(data_, bytes); }
        /// Everything the client sends on the data connection until it closes it.
        std::string receiveData() {
            std::string bytes;
            char buffer[4096];
            while (data_ >= 0 && readable(data_)) {
                const ssize_t n = ::recv(data_, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
            return bytes;
        }
        void closeData() {
            if (data_ >= 0) ::close(data_);
            data_ = -1;
        }
        /// Keeps the connection open without a word until the client goes away (or 10 s pass).
        void staySilent() {
            char buffer[512];
            while (readable(fd_) && ::recv(fd_, buffer, sizeof buffer, 0) > 0) {
            }
        }

    private:
        static bool readable(int fd) {
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 10000) > 0;
        }
        static bool sendOn(int fd, const std::string& text) {
            std::size_t sent = 0;
            while (fd >= 0 && sent < text.size()) {
                const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return false;
                sent += static_cast<std::size_t>(n);
            }
            return fd >= 0;
        }

        ScriptedFtpServer& server_;
        int fd_;
        int listener_ = -1;
        int data_ = -1;
        std::string pending_;
    };

    using Script = std::function<void(Session&)>;

    explicit ScriptedFtpServer(Script script) : script_(std::move(script)) {
        listener_ = listenOn("127.0.0.1", 0);
        port_ = boundPort(listener_);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedFtpServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : sessionFds_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : sessions_) t.join();
        for (int fd : sessionFds_) ::close(fd);
        ::close(listener_);
    }
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    [[nodiscard]] int port() const noexcept { return port_; }
    /// Every command line received, in order of arrival, over all connections.
    [[nodiscard]] std::vector<std::string> commands() {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    [[nodiscard]] int connections() const noexcept { return connections_.load(); }

    /// A listening socket on `address`:`port`; throws when it cannot be made.
    static int listenOn(const std::string& address, int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
        }
        return fd;
    }
    static int boundPort(int fd) {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        return ntohs(a.sin_port);
    }

private:
    void record(const std::string& line) {
        std::lock_guard lock(mutex_);
        commands_.push_back(line);
    }

    void acceptLoop() {
        while (!stopping_) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            ++connections_;
            std::lock_guard lock(mutex_);
            sessionFds_.push_back(fd);
            sessions_.emplace_back([this, fd] {
                {
                    Session session(*this, fd);
                    script_(session);
                }
                // The client sees the end at once; the number is closed only after the join, so
                // the shutdown of the destructor never hits a reused descriptor.
                ::shutdown(fd, SHUT_RDWR);
            });
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::vector<int> sessionFds_;
    std::vector<std::thread> sessions_;
};

}  // namespace lframe::test
