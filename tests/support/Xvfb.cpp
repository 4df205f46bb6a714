#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace lframe::test {
namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

}  // namespace

// The server picks the display number itself (-displayfd): it takes the first number whose lock
// it can create and writes it to the pipe once it accepts connections. Choosing a number here
// and then waiting for its socket raced with parallel tests: a second server on a number just
// taken exits, but the socket it was waiting for is the first server's, which goes away when
// that test ends.
Xvfb::Xvfb(int width, int height) {
    if (access(kServer, X_OK) != 0) {
        error_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "cannot make a pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        // The write end keeps its number in the child; only the read end closes on exec.
        const int fd = dup(ready[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<std::string> args{kServer, "-displayfd", std::to_string(fd), "-screen",
                                      "0",     screen,       "-nolisten",        "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(kServer, argv.data());
        _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        error_ = "cannot start Xvfb";
        return;
    }
    // Up to ten seconds for the server to come up; it usually takes a few hundred milliseconds.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool done = false;
    while (!done) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char c = 0;
        if (read(ready[0], &c, 1) != 1) break;  // the server exited without a display
        if (c == '\n')
            done = true;
        else
            number += c;
    }
    close(ready[0]);
    if (!done || number.empty()) {
        error_ = "Xvfb did not start";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return;
    }
    pid_ = pid;
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace lframe::test
