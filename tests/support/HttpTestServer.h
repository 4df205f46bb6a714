// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: routes registered before
// start() (any method; request bodies are read by their Content-Length), one thread per
// connection, one request per connection (or many, with keep-alive), and a gate that holds slow
// handlers until the test (or the end) opens it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lframe::test {

class HttpTestServer {
public:
    /// What a handler writes: a status and a body, or pieces written as they come.
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        /// Lines written as they stand, right after the status line and before `headers`: a
        /// line that starts with a blank is an obsolete folded header.
        std::vector<std::string> rawHeaderLines;
        std::string body;
        /// When set, called after the headers (which then announce `length`) to write the body.
        std::function<void(const std::function<bool(const std::string&)>& write)> stream;
        std::size_t length = 0;
    };
    using Handler = std::function<void(Response&)>;

    HttpTestServer() = default;
    ~HttpTestServer() { stop(); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    void route(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }
    /// Serves `body` at `path` with status 200.
    void serve(const std::string& path, std::string body) {
        route(path, [body = std::move(body)](Response& r) { r.body = body; });
    }
    void serveStatus(const std::string& path, int status, std::string reason) {
        route(path, [status, reason = std::move(reason)](Response& r) {
            r.status = status;
            r.reason = reason;
            r.body = reason;
        });
    }
    void redirect(const std::string& path, std::string location) {
        route(path, [location = std::move(location)](Response& r) {
            r.status = 302;
            r.reason = "Found";
            r.headers.emplace_back("Location", location);
        });
    }
    /// Answers `path` only once the gate opens (a server that does not answer in time).
    void serveHeld(const std::string& path, std::string body) {
        route(path, [this, body = std::move(body)](Response& r) {
            waitForGate();
            r.body = body;
        });
    }

    /// Before start(): serve request after request on a connection until the client closes it,
    /// as servers of HTTP/1.1 do. `connections()` then tells how many the clients opened.
    void setKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }
    [[nodiscard]] int connections() const noexcept { return connectionCount_.load(); }

    /// Every request path that reached a handler, in order of arrival.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    /// One request as it arrived; header names in lower case.
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };
    /// Every request that reached a handler, in order of arrival.
    std::vector<Request> receivedRequests() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    void start() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 128) != 0)
            throw std::runtime_error("test server cannot listen on 127.0.0.1");
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    void stop() {
        openGate();
        if (!acceptor_.joinable()) return;
        stopping_ = true;
        acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
            // A kept-alive connection would wait for the client's next request.
            for (int fd : openClients_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections) t.join();
    }

    [[nodiscard]] int port() const noexcept { return port_; }
    [[nodiscard]] std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void openGate() {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        gate_.notify_all();
    }
    void waitForGate() {
        std::unique_lock lock(mutex_);
        gate_.wait(lock, [this] { return gateOpen_; });
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // Bounds every wait on a client, so that stop() always ends.
            timeval limit{5, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ++connectionCount_;
            std::lock_guard lock(mutex_);
            openClients_.insert(client);
            connections_.emplace_back([this, client] { serveConnection(client); });
        }
    }

    static std::map<std::string, std::string> parseHeaders(const std::string& request) {
        std::map<std::string, std::string> headers;
        auto end = request.find("\r\n\r\n");
        auto line = request.find("\r\n") + 2;
        while (line < end) {
            auto next = request.find("\r\n", line);
            auto colon = request.find(':', line);
            if (colon != std::string::npos && colon < next) {
                std::string name = request.substr(line, colon - line);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                auto value = request.find_first_not_of(' ', colon + 1);
                headers[name] = value < next ? request.substr(value, next - value) : std::string();
            }
            line = next + 2;
        }
        return headers;
    }

    static bool sendAll(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            auto n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    void serveConnection(int fd) {
        std::string pending;
        while (serveRequest(fd, pending) && keepAlive_) {
        }
        ::shutdown(fd, SHUT_WR);
        // Let the client read everything before the close.
        char buffer[4096];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        {
            std::lock_guard lock(mutex_);
            openClients_.erase(fd);
        }
        ::close(fd);
    }

    // Reads one request (what follows it stays in `pending`) and answers it. False when the
    // client went away or the answer could not be sent.
    bool serveRequest(int fd, std::string& pending) {
        char buffer[4096];
        std::size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            auto n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string request = pending.substr(0, end + 4);
        pending.erase(0, end + 4);
        // "GET /path HTTP/1.1"
        auto first = request.find(' ');
        auto second = request.find(' ', first + 1);
        std::string path = request.substr(first + 1, second - first - 1);
        Request received{request.substr(0, first), path, parseHeaders(request), {}};
        auto declared = received.headers.find("content-length");
        std::size_t expected =
            declared == received.headers.end() ? 0 : std::stoul(declared->second);
        // The body's first bytes may have come with the head; what follows the body belongs
        // to the next request on a kept-alive connection.
        received.body = pending.substr(0, expected);
        pending.erase(0, received.body.size());
        while (received.body.size() < expected) {
            auto n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.body.append(buffer, static_cast<std::size_t>(n));
        }
        if (received.body.size() > expected) {
            pending = received.body.substr(expected);
            received.body.resize(expected);
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            received_.push_back(std::move(received));
        }
        Response response;
        auto found = routes_.find(path);
        if (found == routes_.end()) {
            response.status = 404;
            response.reason = "Not Found";
            response.body = "not found";
        } else {
            found->second(response);
        }
        std::string head =
            "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
        for (const auto& line : response.rawHeaderLines) head += line + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        std::size_t length = response.stream ? response.length : response.body.size();
        head += "Content-Length: " + std::to_string(length) +
                (keepAlive_ ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
        if (!sendAll(fd, head)) return false;
        if (response.stream)
            response.stream([fd](const std::string& piece) { return sendAll(fd, piece); });
        else if (!sendAll(fd, response.body))
            return false;
        return true;
    }

    std::map<std::string, Handler> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::set<int> openClients_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    bool keepAlive_ = false;
    std::atomic<int> connectionCount_{0};
    std::vector<std::string> requests_;
    std::vector<Request> received_;
};

}  // namespace lframe::test
