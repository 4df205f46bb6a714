// Registration of the authoring CLI's commands: each command file adds itself at start-up.
#pragma once

#include <functional>
#include <vector>

#include <CLI/CLI.hpp>

namespace cli {

using CommandInstaller = std::function<void(CLI::App& app)>;

/// Installers run in registration order when the CLI starts; each adds one subcommand.
std::vector<CommandInstaller>& commandInstallers();

/// Put one at namespace scope in a command's file:
///   static cli::RegisterCommand reg([](CLI::App& app) { auto* c = app.add_subcommand(...); ... });
struct RegisterCommand {
    explicit RegisterCommand(CommandInstaller installer) {
        commandInstallers().push_back(std::move(installer));
    }
};

/// Exit code a command sets for main() to return.
int& exitCode();

}  // namespace cli
