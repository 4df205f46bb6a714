// Test support for the frame root: an engine fixture that starts LFrame, and modules that write
// what happens to them into a shared journal.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/LBase_Module.h"
#include "core/LFrame.h"
#include "engine/frame/FrameTime.h"
#include "support/EngineFixture.h"
#include "time/LTime.h"

namespace lframe::test {

/// Every recorded event, in order ("A:StartLogic", "B:Tick@2", ...).
inline std::vector<std::string> gJournal;

inline void Record(const std::string& entry) {
    gJournal.push_back(entry);
}

/// A module that journals its hooks; tests hang extra behaviour on the `on...` slots.
class RecordingModule : public LBase_Module {
public:
    std::function<void()> onStartLogic;
    std::function<void(STimeInfo)> onTick;
    std::vector<STimeInfo> ticks;
    std::vector<STimeInfo> logicTicks;

    void StartLogic() override {
        Record(Label() + ":StartLogic");
        if (onStartLogic) onStartLogic();
    }
    void Tick(STimeInfo timeInfo) override {
        Record(Label() + ":Tick@" + std::to_string(engine::Time::frameCount()));
        ticks.push_back(timeInfo);
        if (onTick) onTick(timeInfo);
    }
    void TickLogic(STimeInfo timeInfo) override { logicTicks.push_back(timeInfo); }
    void CleanUp() override { Record(Label() + ":CleanUp"); }
    void CleanUpOnSceneChange() override { Record(Label() + ":CleanUpOnSceneChange"); }

protected:
    void OnLogicInit() override { Record(Label() + ":OnLogicInit"); }
    void OnLogicStart() override { Record(Label() + ":OnLogicStart"); }
    [[nodiscard]] virtual std::string Label() const = 0;
};

class ModuleA final : public RecordingModule {
    std::string Label() const override { return "A"; }
};
class ModuleB final : public RecordingModule {
    std::string Label() const override { return "B"; }
};
class ModuleC final : public RecordingModule {
    std::string Label() const override { return "C"; }
};
class ModuleD final : public RecordingModule {
    std::string Label() const override { return "D"; }
};

/// An engine on a manual clock with the frame root's start-up hook. The packaged data directory
/// holds the demo app's packaged bundles and "File.zip" (the settings file is each test's own),
/// so that the resource start-up finds its manifest. The framework's state lasts as long as the
/// engine, so each test starts with a fresh framework.
class FrameFixture : public EngineFixture {
protected:
    FrameFixture() {
        CopyPackagedSample(root_.path() / "packaged");
        gJournal.clear();
    }

    /// Runs the start-up hooks: "LFrame" exists afterwards, its start-up task has not run yet.
    void StartEngine() {
        engine_->addStartupHook(&LFrame::OnRuntimeInitialize);
        engine_->start();
    }
    /// One frame, after the engine's workers have finished what they hold, so that background
    /// completions (the start-up's settings copy) arrive in a known frame.
    void RunFrame(double seconds = 1.0 / 60.0) {
        engine_->workers().waitIdle();
        step(seconds);
    }
    /// Runs frames until the start-up task has started the modules (at most `limit` frames);
    /// returns the number of the frame in which it did.
    std::int64_t RunUntilStarted(double seconds = 1.0 / 60.0, int limit = 20) {
        for (int i = 0; i < limit && !(LFrame::mInstance && Frame().isFrameInitDone); ++i)
            RunFrame(seconds);
        return engine_->time().frameCount;
    }
    /// Starts the engine and runs frames until the start-up task has started the modules.
    std::int64_t StartFramework(double seconds = 1.0 / 60.0) {
        StartEngine();
        return RunUntilStarted(seconds);
    }
    /// The journal label of a tick in the frame after the current one.
    std::string NextTick(const char* module) const {
        return std::string(module) + ":Tick@" + std::to_string(engine_->time().frameCount + 1);
    }

    static LFrame& Frame() { return *LFrame::mInstance; }

    /// The demo app's packaged bundles and "File.zip" into the packaged data directory `packaged`.
    static void CopyPackagedSample(const std::filesystem::path& packaged) {
        namespace fs = std::filesystem;
        const fs::path data(LFRAME_DATA_DIR);
        fs::create_directories(packaged / "AssetData");
        fs::copy(data / "AssetData" / "Bundle", packaged / "AssetData" / "Bundle",
                 fs::copy_options::recursive);
        fs::copy_file(data / "File.zip", packaged / "File.zip");
    }
};

}  // namespace lframe::test
