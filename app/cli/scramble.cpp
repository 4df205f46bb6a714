// `lframe scramble`: scrambles data tables, a whole folder in place or one file into another.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "settings/LDefine.h"
#include "settings/LTool_FileEncrypt.h"

namespace {

// CLI11 writes the parsed arguments into these fields and run reads them afterwards. An empty
// output or extensions means that the option was not given.
struct ScrambleOptions {
    std::string path;
    std::string output;
    std::vector<std::string> extensions;
};

void run(const ScrambleOptions& options) {
    // The folder case comes first and never reads output, so --output has no effect on a folder.
    if (std::filesystem::is_directory(options.path)) {
        const auto& extensions =
            options.extensions.empty() ? lframe::LDefine::FileExtension::Files : options.extensions;
        // Each ending is a separate pass over the folder, and repeats are not removed: "-e .lua -e
        // .lua" makes two passes, and a table already scrambled is scrambled again.
        for (const std::string& extension : extensions)
            lframe::LTool_FileEncrypt::EncryptAllTables(options.path, extension);
        return;
    }
    // Without --output the source path is also the target, so the file is overwritten.
    const std::string& out = options.output.empty() ? options.path : options.output;
    lframe::LTool_FileEncrypt::EncryptTables(options.path, out);
    std::printf("%s\n", out.c_str());
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand("scramble",
                                   "Scramble data tables: every table directly in a folder, in "
                                   "place, or one file (in place or into --output).\n"
                                   "A table already scrambled is scrambled once more.");
    // CLI11 keeps references to these fields and fills them after this lambda has returned. The
    // callback's copy of the shared pointer keeps them alive until then.
    auto options = std::make_shared<ScrambleOptions>();
    cmd->add_option("path", options->path, "A folder of tables, or one table file")
        ->required()
        ->check(CLI::ExistingPath);
    cmd->add_option("-o,--output", options->output,
                    "For a file: where to write the scrambled table (default: over it)");
    cmd->add_option("-e,--extension", options->extensions,
                    "For a folder: file name ending to take, case-sensitive, repeatable (default: "
                    ".lua .txt .bytes .json)");
    cmd->callback([options] {
        try {
            run(*options);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "scramble: %s\n", e.what());
            cli::exitCode() = 1;
        }
    });
});

}  // namespace
