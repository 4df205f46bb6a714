/*
 * Keeps one status line alive on stderr while long work runs. update() stores the latest figures
 * and, on a terminal, passes them to redraw(), which has render() build the text, cuts it to the
 * window and prints it over the old line. shown_ records whether the line is on screen now, and
 * gShown points other output at it, so that a ProgressPause can erase the line and put it back. No
 * lock guards either, so updates and pauses belong on one thread.
 */
#include "Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Command.h"

namespace cli {
namespace {

// The one drawn line, so that other output can clear it first.
Progress* gShown = nullptr;

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

int terminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

// In nested pauses only the outermost finds a line to erase, so only that one redraws it.
ProgressPause::ProgressPause() : erased_(gShown != nullptr && gShown->clear()) {}

ProgressPause::~ProgressPause() {
    if (erased_ && gShown != nullptr) gShown->redraw();
}

std::string sizeText(std::uint64_t bytes) {
    char text[32];
    if (bytes < 1024)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

Progress::Progress(std::string what, Unit unit)
    : what_(std::move(what)),
      unit_(unit),
      terminal_(::isatty(STDERR_FILENO) == 1),
      quiet_(quiet()) {
    if (!quiet_ && terminal_) gShown = this;
}

Progress::~Progress() {
    clear();
    // A Progress created later may have taken the pointer over, and then it must stay.
    if (gShown == this) gShown = nullptr;
}

void Progress::update(std::uint64_t done, std::uint64_t total, std::string_view detail) {
    done_ = done;
    total_ = total;
    detail_ = detail;
    if (quiet_ || !terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first draw, a draw after clear() and the final update (done reaching a known total) skip
    // the wait, so the line never stops short of 100%.
    if (shown_ && now - drawnAt_ < kRedrawEvery && !(total != 0 && done >= total)) return;
    drawnAt_ = now;
    redraw();
}

void Progress::step(const std::string& line) {
    if (quiet_ || terminal_) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool Progress::clear() {
    if (!shown_) return false;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
    return true;
}

void Progress::redraw() {
    if (quiet_ || !terminal_) return;
    std::string line = render();
    const auto width = static_cast<std::size_t>(std::max(terminalWidth() - 1, 10));
    // A line that wraps could no longer be redrawn in place.
    if (line.size() > width) line.resize(width);
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    shown_ = true;
}

std::string Progress::render() const {
    std::string line = what_;
    if (total_ != 0) {
        constexpr std::uint64_t kWidth = 30;
        const std::uint64_t done = std::min(done_, total_);
        // With 160 of 400 this gives 160 * 30 / 400 = 12 '#' and 18 '.'. The clamp above keeps
        // kWidth - filled from wrapping below zero.
        const std::uint64_t filled = done * kWidth / total_;
        line += "  [" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "]";
        char percent[8];
        std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(done * 100 / total_));
        line += "  ";
        line += percent;
    }
    line += "  ";
    if (unit_ == Unit::Bytes) {
        line += sizeText(done_);
        if (total_ != 0) line += " of " + sizeText(total_);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        // The rate is the average since construction; over the first half second it would jump
        // about.
        if (seconds > 0.5)
            line += "  " +
                    sizeText(static_cast<std::uint64_t>(static_cast<double>(done_) / seconds)) +
                    "/s";
    } else {
        line += std::to_string(done_);
        if (total_ != 0) line += "/" + std::to_string(total_);
    }
    if (!detail_.empty()) line += "  " + detail_;
    return line;
}

}  // namespace cli
