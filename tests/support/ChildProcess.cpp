/*
 * Spawns a program with its output redirected into a pipe, collects that output in text_, and
 * turns the exit status into one number. Callers that want everything read to the end first and
 * wait afterwards.
 */
#include "support/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace lframe::test {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> args,
                           bool captureStdout) {
    args.insert(args.begin(), program);
    // These pointers refer into the strings of args, which must stay unchanged until the spawn;
    // the null ends the list.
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
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read() would never report the end of the
    // output.
    close(fds[1]);
    output_ = fds[0];
}

ChildProcess::~ChildProcess() {
    // Closing first keeps a child that is still writing from blocking on a full pipe while wait()
    // reaps it.
    if (output_ >= 0) close(output_);
    if (started() && !waited_) wait();
}

std::string ChildProcess::readUntil(const std::string& needle) {
    std::array<char, 4096> buf{};
    // Searches all the text so far, so a needle split between two reads is found.
    while (text_.find(needle) == std::string::npos) {
        ssize_t n = read(output_, buf.data(), buf.size());
        if (n <= 0) break;
        text_.append(buf.data(), static_cast<std::size_t>(n));
    }
    return text_;
}

int ChildProcess::wait() {
    if (!started()) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    // A child killed by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string buildProgram(const std::string& relative) {
    return std::string(LFRAME_BINARY_DIR) + "/" + relative;
}

ProgramRun runToEnd(const std::string& program, std::vector<std::string> args) {
    ChildProcess child(program, std::move(args), true);
    ProgramRun run;
    // Read before waiting: a child stuck on a full pipe would not exit.
    run.output = child.readAll();
    run.code = child.wait();
    return run;
}

}  // namespace lframe::test
