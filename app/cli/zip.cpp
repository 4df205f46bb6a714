// `lframe zip`: packs a directory tree into a zip archive as the framework does (".meta" files
// left out, deflate level 6, names relative to the directory).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Command.h"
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
            lframe::LTool_Zip::Compress(*source, *target);
            std::printf("%s\n", target->c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zip: %s\n", e.what());
            cli::exitCode() = 1;
        }
    });
});

}  // namespace
