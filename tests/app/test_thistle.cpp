// The app host as a user runs it: a fixed number of frames, and a clean end on SIGTERM.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"

extern char** environ;

namespace {

struct Host {
    pid_t pid = -1;
    int output = -1;  // read end of the host's stderr

    explicit Host(std::vector<std::string> args, bool captureStdout = false) {
        std::string program = std::string(LFRAME_BINARY_DIR) + "/app/thistle";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        if (captureStdout) posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
    }
    ~Host() {
        if (output >= 0) close(output);
    }

    /// Reads stderr until `needle` shows up or the host closes it.
    std::string readUntil(const std::string& needle, std::string text = {}) const {
        std::array<char, 4096> buf{};
        while (text.find(needle) == std::string::npos) {
            ssize_t n = read(output, buf.data(), buf.size());
            if (n <= 0) break;
            text.append(buf.data(), static_cast<std::size_t>(n));
        }
        return text;
    }
    int wait() const {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

std::vector<std::string> dirs(const lframe::test::TempDir& root) {
    return {"--persistent-dir", root.str() + "/p", "--cache-dir", root.str() + "/c"};
}

TEST(ThistleHost, RunsTheGivenFramesOnTheEmbeddedDataAndEndsCleanly) {
    lframe::test::TempDir root;
    auto args = dirs(root);
    args.insert(args.end(), {"--frames", "30"});
    Host host(args);
    ASSERT_GT(host.pid, 0);
    std::string text = host.readUntil("ending after");
    text = host.readUntil("\n", text.substr(text.find("ending after")));
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(text.find("ending after 30 frames"), std::string::npos) << text;
}

TEST(ThistleHost, SigtermQuitsThroughTheEngineAndEndsCleanly) {
    lframe::test::TempDir root;
    Host host(dirs(root));
    ASSERT_GT(host.pid, 0);
    std::string text = host.readUntil("thistle: running");
    ASSERT_NE(text.find("thistle: running"), std::string::npos) << text;
    kill(host.pid, SIGTERM);
    text = host.readUntil("ending after", text);
    EXPECT_EQ(host.wait(), 0);
    EXPECT_NE(text.find("ending after"), std::string::npos) << text;
}

TEST(ThistleHost, HelpDescribesEveryOption) {
    Host host({"--help"}, true);
    std::string text = host.readUntil("\x04");  // reads to the end
    EXPECT_EQ(host.wait(), 0);
    for (const char* option : {"--persistent-dir", "--packaged-dir", "--cache-dir", "--working-dir", "--app-data-dir",
                               "--platform", "--authoring", "--frames", "--seconds", "--frame-rate", "--config"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
