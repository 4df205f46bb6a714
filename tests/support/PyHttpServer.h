// A real static file server for tests and benchmarks: Debian's python3 -m http.server on
// 127.0.0.1 on a free port, serving one directory, killed at the end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace lframe::test {

class PyHttpServer {
public:
    explicit PyHttpServer(const std::filesystem::path& directory) {
        std::vector<std::string> args = {"/usr/bin/python3", "-u",          "-m",
                                         "http.server",      "0",           "--bind",
                                         "127.0.0.1",        "--directory", directory.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // One access-log line per request would drown the test's own output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start /usr/bin/python3");
        }
        port_ = readPort(fds[0]);
        ::close(fds[0]);
        if (port_ <= 0) {
            stop();
            throw std::runtime_error("python3 -m http.server did not start");
        }
    }
    ~PyHttpServer() { stop(); }
    PyHttpServer(const PyHttpServer&) = delete;
    PyHttpServer& operator=(const PyHttpServer&) = delete;

    [[nodiscard]] int port() const noexcept { return port_; }
    /// "http://127.0.0.1:<port>/"
    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/";
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
    static int readPort(int fd) {
        static const std::string marker = " port ";
        std::string text;
        char buffer[256];
        while (text.find('\n') == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 15000) <= 0) return -1;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return -1;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        const auto at = text.find(marker);
        if (at == std::string::npos) return -1;
        try {
            return std::stoi(text.substr(at + marker.size()));
        } catch (const std::exception&) {
            return -1;
        }
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace lframe::test
