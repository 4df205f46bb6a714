#include "common/CommandLine.h"

#include <cstdio>
#include <fstream>

#include "common/ExitCodes.h"

namespace app {
namespace {

// The last subcommand the parse had reached ("build" of "lframe bundle build"), or `app`.
CLI::App* deepest(CLI::App& app) {
    CLI::App* at = &app;
    while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
    return at;
}

// "lframe bundle build": the program and the subcommands the parse had reached.
std::string commandPath(CLI::App& app, const std::string& program) {
    std::string path = program;
    for (CLI::App* at = &app; !at->get_subcommands().empty();) {
        at = at->get_subcommands().front();
        path += ' ' + at->get_name();
    }
    return path;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string unquoted(std::string name) {
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
        name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    return name;
}

// What CLI11 says of a config key it does not know; the key follows it.
constexpr std::string_view kUnknownConfigKey = "INI was not able to parse ";

}  // namespace

std::string commandNames(const CLI::App& at) {
    std::string names;
    for (const CLI::App* command : at.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

int configLineOf(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string section;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = trimmed(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = unquoted(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::string name = unquoted(trimmed(line.substr(0, line.find_first_of("=:"))));
        if ((section.empty() ? name : section + '.' + name) == key) return number;
    }
    return 0;
}

int configSectionLineOf(const std::string& file, const std::string& section) {
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = trimmed(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
            unquoted(trimmed(line.substr(1, line.size() - 2))) == section)
            return number;
    }
    return 0;
}

int reportParseError(CLI::App& app, const CLI::ParseError& error, const std::string& program,
                     const CLI::Option* config) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
        return app.exit(error);  // --help or --version: their text, on stdout
    std::string what = error.what();
    if (what == "A subcommand is required")
        what = "a command is needed: " + commandNames(*deepest(app));
    const std::string file =
        config != nullptr && config->count() > 0 ? config->as<std::string>() : std::string();
    if (!file.empty() && what.rfind(kUnknownConfigKey, 0) == 0) {
        const std::string key = what.substr(kUnknownConfigKey.size());
        // CLI11 names the start of a [section] "<section>.++".
        const bool section = key.ends_with(".++");
        const std::string name = section ? key.substr(0, key.size() - 3) : key;
        const int line = section ? configSectionLineOf(file, name) : configLineOf(file, key);
        const std::string where = file + (line > 0 ? ":" + std::to_string(line) : std::string());
        what = section ? where + ": unknown section [" + name +
                             "] in the TOML config file (options stand at its top level)"
                       : where + ": unknown key \"" + key +
                             "\" in the TOML config file (its keys are the long options "
                             "without \"--\")";
    }
    const std::string command = commandPath(app, program);
    std::fprintf(stderr, "%s: %s (see %s --help)\n", command.c_str(), what.c_str(),
                 command.c_str());
    return kExitUsage;
}

}  // namespace app
