// A virtual X display for window tests: Xvfb started on a display number it picks itself.
#pragma once

#include <sys/types.h>

#include <string>

namespace lframe::test {

/// Starts Xvfb on a free display number of its own choosing (no TCP listening) and waits until
/// it accepts connections; stops it when destroyed. ok() is false, with the reason in error(), when
/// Xvfb is not installed or does not come up: window tests then skip with that message.
class Xvfb {
public:
    explicit Xvfb(int width = 1280, int height = 720);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    [[nodiscard]] bool ok() const noexcept { return pid_ > 0; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    /// ":1", for DISPLAY.
    [[nodiscard]] const std::string& display() const noexcept { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace lframe::test
