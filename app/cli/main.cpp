// lframe: the authoring command line. Each command lives in a file of its own in this folder.
#include <cstdio>
#include <exception>
#include <string>

#include "Command.h"
#include "Progress.h"
#include "common/BuildInfo.h"
#include "common/CommandLine.h"
#include "common/ExitCodes.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"

namespace cli {
namespace {

bool gQuiet = false;
bool gVerbose = false;

}  // namespace

std::vector<CommandInstaller>& commandInstallers() {
    static std::vector<CommandInstaller> installers;
    return installers;
}

int& exitCode() {
    static int code = app::kExitSuccess;
    return code;
}

bool quiet() {
    return gQuiet;
}

bool verbose() {
    return gVerbose;
}

void fail(const std::string& command, const std::string& message) {
    const ProgressPause pause;
    std::fprintf(stderr, "lframe %s: %s\n", command.c_str(), message.c_str());
    std::fflush(stderr);
    exitCode() = app::kExitFailure;
}

void warn(const std::string& command, const std::string& message) {
    const ProgressPause pause;
    std::fprintf(stderr, "lframe %s: warning: %s\n", command.c_str(), message.c_str());
    std::fflush(stderr);
}

void status(const std::string& line) {
    if (gQuiet) return;
    const ProgressPause pause;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace cli

namespace {

// `name` ("-p", "--project") among the options of `at` and of the commands it is part of, as
// CLI11 looks for it.
const CLI::Option* findOption(const CLI::App* at, const std::string& name) {
    for (; at != nullptr; at = at->get_parent())
        if (const CLI::Option* option = at->get_option_no_throw(name)) return option;
    return nullptr;
}

// Words that name commands (lframe bundle build) must name one that exists, and options must be
// known where they stand: CLI11 would take an unknown command for a stray argument (with --help
// after it, it would even print the main help and succeed), and report a missing command before
// an unknown option.
bool checkWords(CLI::App& app, int argc, char** argv) {
    CLI::App* at = &app;
    std::string path = "lframe";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") return true;
        if (word.size() > 1 && word.front() == '-') {
            const bool single = word[1] != '-';
            if (single && word.size() > 2) continue;  // "-pDIR", "-qv": left to CLI11
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = findOption(at, name);
            if (option == nullptr) {
                std::fprintf(stderr, "%s: unknown option %s (see %s --help)\n", path.c_str(),
                             name.c_str(), path.c_str());
                return false;
            }
            if (name.size() == word.size() && option->get_expected_min() > 0) ++i;  // its value
            continue;
        }
        if (at->get_subcommands({}).empty()) return true;  // the command's own arguments
        CLI::App* command = nullptr;
        for (CLI::App* candidate : at->get_subcommands({}))
            if (candidate->check_name(word)) command = candidate;
        if (command == nullptr) {
            std::fprintf(stderr,
                         "%s: unknown command \"%s\"; the commands are: %s (see %s --help)\n",
                         path.c_str(), word.c_str(), app::commandNames(*at).c_str(), path.c_str());
            return false;
        }
        at = command;
        path += ' ' + command->get_name();
    }
    return true;
}

// The console as the flags ask, before any command runs.
void applyVerbosity() {
    engine::Log::setConsoleMinimum(cli::quiet() ? engine::LogType::Warning : engine::LogType::Log);
    engine::Log::setConsoleStackTraces(cli::verbose());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "lframe: authoring tools for LFrame games (bundles, publishing, tables, digests, archives, "
        "downloads, FTP)"};
    app.require_subcommand(1);
    app.set_version_flag("--version", app::versionText("lframe", "for every edition"));
    // The flags may also follow the command's own arguments.
    app.fallthrough();
    auto* quiet = app.add_flag("-q,--quiet", cli::gQuiet,
                               "Print only warnings and errors: no status lines, no progress");
    app.add_flag("-v,--verbose", cli::gVerbose,
                 "Print stack traces under errors and the framework's info lines (an FTP "
                 "server's replies)")
        ->excludes(quiet);
    app.footer(app::kExitStatusHelp);
    app.parse_complete_callback(&applyVerbosity);
    for (auto& install : cli::commandInstallers()) install(app);
    if (!checkWords(app, argc, argv)) return app::kExitUsage;
    applyVerbosity();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app::reportParseError(app, e, "lframe");
    } catch (...) {
        // Not a failure a command expects: a fault, with everything known about where it began.
        const cli::ProgressPause pause;
        const auto fault = engine::describeException(std::current_exception());
        std::fprintf(stderr, "lframe: internal error: %s\n", fault.fullText().c_str());
        return app::kExitFailure;
    }
    return cli::exitCode();
}
