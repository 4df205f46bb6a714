// lframe: the authoring command line. Each command lives in a file of its own in this folder.
#include <cstdio>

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

int main(int argc, char** argv) {
    CLI::App app{
        "lframe: authoring tools for LFrame games (bundles, tables, digests, archives, downloads)"};
    app.require_subcommand(1);
    for (auto& install : cli::commandInstallers()) install(app);
    engine::Log::setConsoleStackTraces(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return cli::exitCode();
}
