// Frame stamps of the host: how long each frame kept the main thread, written out when the app
// ends, to find the frames that stall.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace thistle {

/// Times every frame of the main thread on the steady clock and on the thread's CPU clock (the
/// second leaves out the time the system gave the core to other programs), and the time from
/// the start of main() to the start of the first frame. Nothing is written while frames run:
/// write() puts it all in a text file at the end,
///
///     # before the first frame: 412.306 ms
///     # frame  start_ms  work_ms  cpu_ms
///     1 412.306 8.112 7.904
///
/// one line per frame: its number, when it started (since main()), the steady-clock and the CPU
/// time it took. The time a real-time run sleeps between frames is not part of any frame.
class FrameStamps {
public:
    /// Call first thing in main().
    FrameStamps() : start_(std::chrono::steady_clock::now()) {}

    void beginFrame();
    void endFrame();

    /// Writes the stamps; false, with the reason in `error`, when the file cannot be written.
    bool write(const std::filesystem::path& file, std::string& error) const;

private:
    struct Frame {
        double startMs;
        double workMs;
        double cpuMs;
    };
    static double threadCpuMs();

    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point frameStart_;
    double frameCpuStart_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace thistle
