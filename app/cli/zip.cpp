// `lframe zip`: packs a directory tree into a zip archive as the framework does (".meta" files
// left out, deflate level 6, names relative to the directory), with its progress on a terminal.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Command.h"
#include "Progress.h"
#include "engine/log/Error.h"
#include "update/LTool_Zip.h"

namespace {

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "zip", "Pack a directory into a zip archive (\".meta\" files are left out)");
    auto source = std::make_shared<std::string>();
    auto target = std::make_shared<std::string>();
    cmd->add_option("source", *source, "Directory to pack")
        ->required()
        ->check(CLI::ExistingDirectory);
    cmd->add_option("archive", *target, "Archive to write (replaced when complete)")->required();
    cmd->callback([source, target] {
        try {
            cli::Progress progress("zip " + std::filesystem::path(*target).filename().string(),
                                   cli::Progress::Unit::Items);
            // The archive is written in one go at its end: the part written is what can be told.
            lframe::FrameAction<float> onProgress;
            if (progress.drawn())
                onProgress = lframe::FrameAction<float>([&progress](float done) {
                    progress.update(static_cast<std::uint64_t>(done * 1000.0f), 1000, "written");
                });
            lframe::LTool_Zip::Compress(*source, *target, onProgress);
            progress.clear();
            cli::status(*target);
        } catch (const std::exception& e) {
            cli::fail("zip", engine::describeException(std::current_exception()).message);
        }
    });
});

}  // namespace
