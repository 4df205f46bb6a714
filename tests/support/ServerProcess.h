// A server program a test starts: spawned with its standard output on a pipe, whose first line
// (the server's own report, such as the port it took) is read before the constructor returns;
// killed at the end.
#pragma once

#include <fcntl.h>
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

class ServerProcess {
public:
    /// Starts `args[0]` (a path) with `args`; `quietErrors` sends its standard error to
    /// /dev/null. Throws std::runtime_error with `what` when it cannot start or writes no line
    /// within 15 seconds.
    ServerProcess(std::vector<std::string> args, bool quietErrors, const std::string& what) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (quietErrors)
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start " + args[0] + " (" + what + ")");
        }
        const bool ok = readLine(fds[0], firstLine_);
        ::close(fds[0]);
        if (!ok) {
            stop();
            throw std::runtime_error(what + " did not start");
        }
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// What the server wrote first, without the line end.
    [[nodiscard]] const std::string& firstLine() const noexcept { return firstLine_; }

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
    static bool readLine(int fd, std::string& line) {
        std::string text;
        char buffer[256];
        while (text.find('\n') == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 15000) <= 0) return false;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        line = text.substr(0, text.find('\n'));
        return true;
    }

    pid_t pid_ = -1;
    std::string firstLine_;
};

}  // namespace lframe::test
