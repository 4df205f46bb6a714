/*
 * Builds and replaces the engine a test runs on, giving each one its directories and a new manual
 * clock.
 */
#include "support/EngineFixture.h"

#include <filesystem>

namespace lframe::test {

EngineFixture::EngineFixture() {
    engine::Log::setConsoleMinimum(engine::LogType::Warning);
    makeEngine(defaultConfig());
}

EngineFixture::~EngineFixture() {
    // Members die in reverse order, log_ before engine_; the explicit reset ends the engine while
    // the log capture still exists.
    resetEngine();
}

engine::EngineConfig EngineFixture::defaultConfig(const std::filesystem::path& root) {
    engine::EngineConfig config;
    config.app.persistentDataPath = root / "persistent";
    config.app.packagedDataPath = root / "packaged";
    config.app.cachePath = root / "cache";
    config.app.workingDirectory = root / "working";
    config.app.appDataPath = root / "working" / "Assets";
    config.app.launchBrowser = false;
    return config;
}

void EngineFixture::makeEngine(engine::EngineConfig config) {
    // The old engine must be gone before the new one is built; plain assignment would build first.
    resetEngine();
    for (const auto* dir :
         {&config.app.persistentDataPath, &config.app.packagedDataPath, &config.app.cachePath,
          &config.app.workingDirectory, &config.app.appDataPath}) {
        if (!dir->empty()) std::filesystem::create_directories(*dir);
    }
    clock_ = std::make_shared<engine::ManualClock>();
    // A clock in the configuration wins, and clock_ then does not drive the engine.
    if (!config.clock) config.clock = clock_;
    engine_ = std::make_unique<engine::Engine>(std::move(config));
}

void EngineFixture::resetEngine() {
    engine_.reset();
}

}  // namespace lframe::test
