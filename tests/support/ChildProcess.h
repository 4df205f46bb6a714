// Runs one of the project's programs as a user would, reading what it prints.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lframe::test {

/// Starts `program` (a path) with `args` (no shell) and reads its stderr — and its stdout too
/// when `captureStdout` — through one pipe.
class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> args,
                 bool captureStdout = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const noexcept { return pid_ > 0; }
    [[nodiscard]] pid_t pid() const noexcept { return pid_; }
    /// Reads until `needle` appears in the text read so far, or the program closes its output.
    std::string readUntil(const std::string& needle);
    /// Reads everything up to the end of the output.
    std::string readAll() { return readUntil(std::string(1, '\0')); }
    /// Waits for the end; the exit code, or 128 + the signal that ended it.
    int wait();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string text_;
    bool waited_ = false;
};

/// The path of a program of this build: "app/thistle", "app/lframe".
std::string buildProgram(const std::string& relative);

/// How a program run to its end ended: its exit code (as ChildProcess::wait) and everything it
/// printed, stdout and stderr together.
struct ProgramRun {
    int code = -1;
    std::string output;
};
ProgramRun runToEnd(const std::string& program, std::vector<std::string> args);

}  // namespace lframe::test
