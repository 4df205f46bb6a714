// Registration of the authoring CLI's commands (each command file adds itself at start-up) and
// what every command says on the console.
#pragma once

#include <functional>
#include <string>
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

/// Exit code a command sets for main() to return (app/common/ExitCodes.h: 0, 1 or 2).
int& exitCode();

/// --quiet: only warnings and errors (no status lines, no progress, no log lines below warnings).
[[nodiscard]] bool quiet();
/// --verbose: stack traces and the framework's info lines (an FTP server's replies) too.
[[nodiscard]] bool verbose();

/// A version number as --version options take it: four numbers joined by '.' ("1.2.0.4"). A bad
/// one is a usage error (exit code 2).
[[nodiscard]] CLI::Validator versionNumber();
/// A platform name as version texts hold it: letters and digits ("Android").
[[nodiscard]] CLI::Validator platformName();

/// "lframe <command>: <message>" on stderr, and the command fails with exit code 1.
void fail(const std::string& command, const std::string& message);
/// "lframe <command>: warning: <message>" on stderr.
void warn(const std::string& command, const std::string& message);
/// A line on stdout that says what a command did, left out with --quiet.
void status(const std::string& line);

}  // namespace cli
