// `lframe unzip`: unpacks a zip archive into a directory as the framework does (entries that
// would leave the directory are skipped), with a progress bar.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Command.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "update/LTool_Zip.h"

namespace {

class TaskHost : public engine::Behaviour {};

engine::FrameTask awaitToEnd(engine::FrameTask task, bool* ended) {
    co_await std::move(task);
    *ended = true;
}

/// Redraws one line on a terminal; elsewhere prints a line per tenth, so logs stay readable.
class ProgressBar {
public:
    ProgressBar() : terminal_(::isatty(STDOUT_FILENO) == 1) {}
    void show(float progress) {
        const int percent = static_cast<int>(std::lround(progress * 100.0f));
        if (terminal_) {
            const int filled = percent * kWidth / 100;
            std::printf(
                "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), percent);
            std::fflush(stdout);
        } else if (percent / 10 > lastTenth_) {
            lastTenth_ = percent / 10;
            std::printf("%d%%\n", percent);
        }
        drawn_ = true;
    }
    void end() {
        if (terminal_ && drawn_) std::printf("\n");
    }

private:
    static constexpr int kWidth = 40;
    bool terminal_;
    bool drawn_ = false;
    int lastTenth_ = -1;
};

int unzip(const std::string& archive, const std::string& target) {
    if (!std::filesystem::is_regular_file(archive)) {
        std::fprintf(stderr, "unzip: no such archive: %s\n", archive.c_str());
        return 1;
    }
    engine::Engine engine;
    int failures = 0;
    int skipped = 0;
    auto listener = engine::Log::addMessageReceived([&](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception) ++failures;
        if (m.type == engine::LogType::Warning && m.text.starts_with("Decompress skipped entry"))
            ++skipped;
    });
    ProgressBar bar;
    lframe::LTool_Zip::OnDecompress = [&bar](float progress) { bar.show(progress); };

    bool ended = false;
    auto host = engine::SceneObject::create("unzip");
    host->addComponent<TaskHost>()->startTask(
        awaitToEnd(lframe::LTool_Zip::Decompress(archive, target), &ended));
    // The workers unpack; a frame now and then reports their progress.
    while (!ended) {
        engine.runFrame();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bar.end();

    lframe::LTool_Zip::OnDecompress = nullptr;
    engine::Log::removeMessageReceived(listener);
    engine.shutdown();
    if (skipped > 0)
        std::fprintf(stderr, "unzip: %d entr%s skipped: %s would leave %s\n", skipped,
                     skipped == 1 ? "y" : "ies", skipped == 1 ? "it" : "they", target.c_str());
    return failures == 0 && skipped == 0 ? 0 : 1;
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "unzip", "Unpack a zip archive into a directory, replacing existing files");
    auto archive = std::make_shared<std::string>();
    auto target = std::make_shared<std::string>();
    cmd->add_option("archive", *archive, "Archive to unpack")->required();
    cmd->add_option("target", *target, "Directory to unpack into (made when missing)")->required();
    cmd->callback([archive, target] { cli::exitCode() = unzip(*archive, *target); });
});

}  // namespace
