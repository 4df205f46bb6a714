// A real FTP server for tests and benchmarks: Debian's pyftpdlib, started on 127.0.0.1 on a free
// port with users of the caller's choosing, and killed at the end.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace lframe::test {

class PyFtpServer {
public:
    struct User {
        std::string name;
        std::string password;
        std::string home;
        std::string permissions = "elradfmwMT";  // pyftpdlib's letters; "elr" reads only
    };

    explicit PyFtpServer(const std::vector<User>& users) {
        std::vector<std::string> args = {"/usr/bin/python3", "-c", kScript};
        for (const User& u : users) {
            args.push_back(u.name);
            args.push_back(u.password);
            args.push_back(u.home);
            args.push_back(u.permissions);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start /usr/bin/python3 (python3-pyftpdlib)");
        }
        port_ = readPort(fds[0]);
        ::close(fds[0]);
        if (port_ <= 0) {
            stop();
            throw std::runtime_error("pyftpdlib did not start (is python3-pyftpdlib installed?)");
        }
    }
    ~PyFtpServer() { stop(); }
    PyFtpServer(const PyFtpServer&) = delete;
    PyFtpServer& operator=(const PyFtpServer&) = delete;

    [[nodiscard]] int port() const noexcept { return port_; }
    /// "ftp://127.0.0.1:<port>/"
    [[nodiscard]] std::string url() const {
        return "ftp://127.0.0.1:" + std::to_string(port_) + "/";
    }

    /// The server stops answering (its connections stay open) until resume().
    void pause() { ::kill(pid_, SIGSTOP); }
    void resume() { ::kill(pid_, SIGCONT); }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    static int readPort(int fd) {
        std::string text;
        char buffer[64];
        while (text.find('\n') == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 15000) <= 0) return -1;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return -1;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        try {
            return std::stoi(text);
        } catch (const std::exception&) {
            return -1;
        }
    }

    static constexpr const char* kScript = R"PY(
import logging, resource, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
authorizer = DummyAuthorizer()
args = sys.argv[1:]
for i in range(0, len(args), 4):
    authorizer.add_user(args[i], args[i + 1], args[i + 2], perm=args[i + 3])
class Handler(FTPHandler):
    # A failed login is answered after a short pause rather than pyftpdlib's 3 s.
    auth_failed_timeout = 0.1
Handler.authorizer = authorizer
server = FTPServer(('127.0.0.1', 0), Handler)
server.max_cons = 4096
server.max_cons_per_ip = 0
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace lframe::test
