// Command-line errors as one line on stderr, for the hosts and for lframe.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace app {

/// Reports what CLI11 threw out of `app.parse()` and gives the exit code to end with.
///
/// --help and --version (which CLI11 throws too) print their text on stdout and give 0. Every
/// other error is one line on stderr, "<command>: <what> (see <command> --help)" (the command is
/// the program and the subcommands given: "lframe bundle build"), and gives 2
/// (kExitUsage). An unknown key of the config file (`config`, when the program has one) is named
/// with the file and its line: "host.toml:3: unknown key "bogus-key" in the TOML config file";
/// so is a bad value that came from the file.
///
/// \code
///   try {
///       cli.parse(argc, argv);
///   } catch (const CLI::ParseError& e) {
///       return app::reportParseError(cli, e, "thistle", cli.get_config_ptr());
///   }
/// \endcode
[[nodiscard]] int reportParseError(CLI::App& app, const CLI::ParseError& error,
                                   const std::string& program, const CLI::Option* config = nullptr);

/// The names of `app`'s subcommands, joined with ", ".
[[nodiscard]] std::string commandNames(const CLI::App& app);

/// The line (1 = the first) of a TOML/INI file that sets `key`, 0 when none does: a key may
/// stand alone or in a [section] ("section.key"), quoted or not.
[[nodiscard]] int configLineOf(const std::string& file, const std::string& key);
/// The line of a TOML/INI file that opens [`section`], 0 when none does.
[[nodiscard]] int configSectionLineOf(const std::string& file, const std::string& section);

}  // namespace app
