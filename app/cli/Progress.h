// The progress of long work (downloads, archives, bundle builds, publishing) on stderr.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

/// One line on stderr that a long command redraws as it goes.
///
/// On a terminal the line is redrawn in place, at most ten times a second:
///     zip out.zip  [############..................]  40%  160.0/400.0 MiB  18.2 MiB/s
/// When stderr is not a terminal (a log, a pipe) nothing is drawn; step() lines, which say that
/// a piece of the work is done, are printed there as plain lines instead. With --quiet nothing is
/// printed at all. A command's other output (status(), fail(), warn()) clears the line first and
/// the line comes back after it. The line is cleared when the Progress goes away.
///
/// \code
///   cli::Progress progress("fetch ui.b", cli::Progress::Unit::Bytes);
///   progress.update(received, total);   // total 0: not known
/// \endcode
class Progress {
public:
    enum class Unit { Items, Bytes };

    Progress(std::string what, Unit unit);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// `done` of `total` (0: unknown), and a word on what is being done now.
    void update(std::uint64_t done, std::uint64_t total, std::string_view detail = {});
    /// A piece of the work is done: a plain line where the line is not drawn.
    void step(const std::string& line);

    /// Whether the line is drawn at all: stderr is a terminal, and the run is not --quiet.
    [[nodiscard]] bool drawn() const noexcept { return terminal_ && !quiet_; }

    /// Erases the line until the next update(); true when there was one to erase.
    bool clear();
    void redraw();

private:
    [[nodiscard]] std::string render() const;

    std::string what_;
    Unit unit_;
    bool terminal_;
    bool quiet_;
    bool shown_ = false;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    std::string detail_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point drawnAt_{};
};

/// Keeps the drawn line, if any, off the console while it lives: other output then starts on a
/// line of its own, and the line comes back after it.
class ProgressPause {
public:
    ProgressPause();
    ~ProgressPause();
    ProgressPause(const ProgressPause&) = delete;
    ProgressPause& operator=(const ProgressPause&) = delete;

private:
    bool erased_;
};

/// "12.3 MiB", "512 bytes".
[[nodiscard]] std::string sizeText(std::uint64_t bytes);

}  // namespace cli
