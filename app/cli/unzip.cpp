// `lframe unzip`: unpacks a zip archive into a directory as the framework does (entries that
// would leave the directory are skipped), with its progress on a terminal.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Command.h"
#include "Progress.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "update/LTool_Zip.h"

namespace {

// Adds nothing to Behaviour; unzip needs a component on which to start its task.
class TaskHost : public engine::Behaviour {};

// The task is taken by value so that it lives in the coroutine's own frame while suspended. The
// flag behind ended must outlive the coroutine, which sets it only after the awaited task has
// finished.
engine::FrameTask awaitToEnd(engine::FrameTask task, bool* ended) {
    co_await std::move(task);
    *ended = true;
}

int unzip(const std::string& archive, const std::string& target) {
    engine::Engine engine;
    int failures = 0;
    int skipped = 0;
    auto listener = engine::Log::addMessageReceived([&](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception) ++failures;
        if (m.type == engine::LogType::Warning && m.text.starts_with("Decompress skipped entry"))
            ++skipped;
    });
    cli::Progress progress("unzip " + std::filesystem::path(archive).filename().string(),
                           cli::Progress::Unit::Items);
    lframe::LTool_Zip::OnDecompress = [&progress](float done) {
        progress.update(static_cast<std::uint64_t>(std::lround(done * 1000.0f)), 1000, "entries");
    };

    bool ended = false;
    auto host = engine::SceneObject::create("unzip");
    host->addComponent<TaskHost>()->startTask(
        awaitToEnd(lframe::LTool_Zip::Decompress(archive, target), &ended));
    // The workers unpack; a frame now and then reports their progress.
    while (!ended) {
        engine.runFrame();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    progress.clear();

    lframe::LTool_Zip::OnDecompress = nullptr;
    engine::Log::removeMessageReceived(listener);
    engine.shutdown();
    if (skipped > 0)
        cli::fail("unzip", std::to_string(skipped) + (skipped == 1 ? " entry" : " entries") +
                               " skipped: " + (skipped == 1 ? "it" : "they") + " would leave " +
                               target);
    return failures == 0 && skipped == 0 ? 0 : 1;
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "unzip", "Unpack a zip archive into a directory, replacing existing files");
    auto archive = std::make_shared<std::string>();
    auto target = std::make_shared<std::string>();
    cmd->add_option("archive", *archive, "Archive to unpack")->required()->check(CLI::ExistingFile);
    cmd->add_option("target", *target, "Directory to unpack into (made when missing)")->required();
    cmd->callback([archive, target] { cli::exitCode() = unzip(*archive, *target); });
});

}  // namespace
