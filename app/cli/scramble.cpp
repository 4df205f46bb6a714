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

namespace fs = std::filesystem;

/// What a folder pass will do, counted before it runs: the framework scrambles each file
/// directly in the folder once per extension its name ends with, and says nothing about it.
struct FolderCount {
    std::size_t scrambled = 0;  // scramblings, one per matching extension
    std::size_t files = 0;      // files scrambled at least once
    std::size_t skipped = 0;    // files that end with none of the extensions
    std::size_t folders = 0;    // sub-folders, which are not entered
};

FolderCount countFolder(const std::string& folder, const std::vector<std::string>& extensions) {
    FolderCount count;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) {
            ++count.folders;
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        std::size_t matches = 0;
        for (const std::string& extension : extensions)
            if (name.ends_with(extension)) ++matches;
        count.scrambled += matches;
        ++(matches > 0 ? count.files : count.skipped);
    }
    return count;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void run(const ScrambleOptions& options) {
    if (fs::is_directory(options.path)) {
        const auto& extensions =
            options.extensions.empty() ? lframe::LDefine::FileExtension::Files : options.extensions;
        const FolderCount count = countFolder(options.path, extensions);
        for (const std::string& extension : extensions)
            lframe::LTool_FileEncrypt::EncryptAllTables(options.path, extension);
        std::string summary = "scramble " + options.path + ": " +
                              plural(count.files, "table", "tables") + " scrambled";
        if (count.scrambled > count.files)
            summary += " (" + std::to_string(count.scrambled - count.files) +
                       " more times, for names that end with several extensions)";
        summary += ", " + plural(count.skipped, "file", "files") + " skipped (other extensions)";
        if (count.folders > 0)
            summary += ", " + plural(count.folders, "sub-folder", "sub-folders") + " not entered";
        cli::status(summary);
        return;
    }
    const std::string& out = options.output.empty() ? options.path : options.output;
    lframe::LTool_FileEncrypt::EncryptTables(options.path, out);
    cli::status(out);
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand("scramble",
                                   "Scramble data tables: every table directly in a folder, in "
                                   "place, or one file (in place or into --output).\n"
                                   "A table already scrambled is scrambled once more.");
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
            cli::fail("scramble", e.what());
        }
    });
});

}  // namespace
