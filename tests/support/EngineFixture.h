// The usual test set-up: an engine on a manual clock with fresh application directories and a
// log capture.
#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "support/TempDir.h"

namespace lframe::test {

/// Directories: root/persistent, root/packaged, root/cache, root/working (the working directory),
/// root/working/Assets (the app data directory). Browser launches are only recorded.
/// The log console is quiet below warnings.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    /// Builds the engine; the constructor calls it with the defaults. Call again (after
    /// resetEngine) to change the configuration.
    void makeEngine(engine::EngineConfig config);
    void resetEngine();
    [[nodiscard]] engine::EngineConfig defaultConfig() const { return defaultConfig(root_.path()); }
    /// The same directories under another root.
    [[nodiscard]] static engine::EngineConfig defaultConfig(const std::filesystem::path& root);

    /// Advance the manual clock by `seconds` and run one frame, `frames` times.
    void step(double seconds = 1.0 / 60.0, int frames = 1) { engine_->step(seconds, frames); }

    TempDir root_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Engine> engine_;
    engine::LogCapture log_;
};

}  // namespace lframe::test
