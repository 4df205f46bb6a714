// lframe: the authoring command line. Each command lives in a file of its own in this folder.
#include <cstdio>
#include <string>

#include "Command.h"
#include "engine/log/Log.h"

namespace cli {

std::vector<CommandInstaller>& commandInstallers() {
    static std::vector<CommandInstaller> installers;
    return installers;
}

int& exitCode() {
    static int code = 0;
    return code;
}

}  // namespace cli

namespace {

// The first word that is not an option names the command. CLI11 would take an unknown one for
// a stray argument: with --help after it, it would even print the main help and succeed.
bool knowsCommand(CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.empty() || word.front() == '-') continue;
        for (const CLI::App* command : app.get_subcommands({}))
            if (command->check_name(word)) return true;
        std::string names;
        for (const CLI::App* command : app.get_subcommands({}))
            names += (names.empty() ? "" : ", ") + command->get_name();
        std::fprintf(stderr, "lframe: unknown command \"%s\"; the commands are: %s\n", word.c_str(),
                     names.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "lframe: authoring tools for LFrame games (bundles, tables, digests, archives, downloads)"};
    app.require_subcommand(1);
    for (auto& install : cli::commandInstallers()) install(app);
    if (!knowsCommand(app, argc, argv)) return 2;
    engine::Log::setConsoleStackTraces(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return cli::exitCode();
}
