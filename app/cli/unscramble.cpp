// `lframe unscramble`: turns scrambled data tables back into text, a folder in place or one file
// to the console or into another file.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/platform/AtomicFile.h"
#include "settings/LDefine.h"
#include "settings/LTool_FileEncrypt.h"
#include "tools/LIOException.h"
#include "tools/LTool_Path.h"

namespace {

// Filled by CLI11 during parsing. Both runFolder and runFile read it, but each uses the extensions
// in its own way.
struct UnscrambleOptions {
    std::string path;
    std::string output;
    std::vector<std::string> extensions;
};

// Makes one pass over the folder for each ending, in the order given. The output field is not read
// here, so --output has no effect on a folder.
void runFolder(const UnscrambleOptions& options) {
    const auto& extensions =
        options.extensions.empty() ? lframe::LDefine::FileExtension::Files : options.extensions;
    for (const std::string& extension : extensions)
        lframe::LTool_FileEncrypt::DecryptTableByPathFunc(options.path, extension);
}

// One file: its name must end with the extension given (any letter case), or with its own.
bool runFile(const UnscrambleOptions& options) {
    const std::string extension = options.extensions.empty()
                                      ? std::filesystem::path(options.path).extension().string()
                                      : options.extensions.front();
    if (!lframe::LTool_Path::EndsWith_S(options.path, extension)) {
        cli::fail("unscramble", options.path + " does not end with " + extension);
        return false;
    }
    const std::string text = lframe::LTool_FileEncrypt::DecryptFileByPath(options.path, extension);
    if (options.output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    if (auto written = engine::writeFileAtomically(options.output, text); !written)
        throw lframe::LIOException(written.error(), options.output);
    cli::status(options.output);
    return true;
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "unscramble",
        "Turn scrambled data tables back into text: every table directly in a folder, in place "
        "(plain ones are left\n"
        "alone), or one file, printed or written to --output. Plain files read as they are.");
    auto options = std::make_shared<UnscrambleOptions>();
    cmd->add_option("path", options->path, "A folder of tables, or one table file")
        ->required()
        ->check(CLI::ExistingPath);
    cmd->add_option("-o,--output", options->output,
                    "For a file: write the text here instead of printing it");
    cmd->add_option("-e,--extension", options->extensions,
                    "Folder: file name ending to take, case-sensitive, repeatable (default: .lua "
                    ".txt .bytes .json).\n"
                    "File: the ending its name must have, any letter case (default: its own)");
    cmd->callback([options] {
        try {
            if (std::filesystem::is_directory(options->path))
                runFolder(*options);
            else if (!runFile(*options))
                cli::exitCode() = 1;
        } catch (const std::exception& e) {
            cli::fail("unscramble", e.what());
        }
    });
});

}  // namespace
