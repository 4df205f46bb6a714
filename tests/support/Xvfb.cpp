#include "support/Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace lframe::test {
namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

bool accepts(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

bool taken(int number) {
    return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number));
}

}  // namespace

Xvfb::Xvfb(int width, int height) {
    if (access(kServer, X_OK) != 0) {
        error_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    // Tests run in parallel: a number another server took in the meantime makes ours exit at
    // once, and the next number is tried.
    for (int number = 90; number < 200; ++number) {
        if (taken(number)) continue;
        if (start(number, width, height)) return;
    }
    if (error_.empty()) error_ = "no free display number for Xvfb";
}

bool Xvfb::start(int number, int width, int height) {
    display_ = ":" + std::to_string(number);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{kServer, display_, "-screen", "0", screen, "-nolisten", "tcp"};
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(kServer, argv.data());
        _exit(127);
    }
    if (pid < 0) {
        error_ = "cannot start Xvfb";
        return false;
    }
    // Up to ten seconds for the server to come up; it usually takes a few hundred milliseconds.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it gave up on this number
        if (accepts(number)) {
            pid_ = pid;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "Xvfb did not start on " + display_;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace lframe::test
