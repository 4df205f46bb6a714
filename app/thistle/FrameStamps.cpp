/*
 * Reads the steady clock and the thread's CPU clock around each frame and keeps the differences in
 * memory until write() puts them in a file. endFrame() subtracts the start values beginFrame()
 * left in the members, so the two must be called in pairs, in that order.
 */
#include "FrameStamps.h"

#include <time.h>

#include <cstdio>
#include <fstream>

namespace thistle {

double FrameStamps::threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void FrameStamps::beginFrame() {
    frameStart_ = std::chrono::steady_clock::now();
    frameCpuStart_ = threadCpuMs();
}

void FrameStamps::endFrame() {
    const auto end = std::chrono::steady_clock::now();
    using Ms = std::chrono::duration<double, std::milli>;
    frames_.push_back({Ms(frameStart_ - start_).count(), Ms(end - frameStart_).count(),
                       threadCpuMs() - frameCpuStart_});
}

bool FrameStamps::write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    char line[128];
    // The first frame's start counts from the construction of the object, so it doubles as the
    // time before that frame.
    std::snprintf(line, sizeof line, "# before the first frame: %.3f ms\n",
                  frames_.empty() ? 0.0 : frames_.front().startMs);
    out << line << "# frame  start_ms  work_ms  cpu_ms\n";
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        std::snprintf(line, sizeof line, "%zu %.3f %.3f %.3f\n", i + 1, f.startMs, f.workMs,
                      f.cpuMs);
        out << line;
    }
    // Brings out an error that buffering would still hide, such as a full disk, before the stream
    // is tested.
    out.flush();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace thistle
