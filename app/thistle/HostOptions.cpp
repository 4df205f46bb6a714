#include "HostOptions.h"

#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>

namespace thistle {
namespace {

std::filesystem::path envPath(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : fallback;
}

std::filesystem::path home() {
    return envPath("HOME", std::filesystem::temp_directory_path());
}

}  // namespace

std::optional<HostOptions> parseHostOptions(int argc, char** argv, int& exitCode) {
    HostOptions options;
    auto& app = options.app;
    std::string id = app.appIdentifier;
    app.packagedDataPath = envPath("THISTLE_PACKAGED_DIR", LFRAME_DEFAULT_DATA_DIR);
    app.persistentDataPath =
        envPath("THISTLE_PERSISTENT_DIR", envPath("XDG_DATA_HOME", home() / ".local/share") / id);
    app.cachePath = envPath("THISTLE_CACHE_DIR", envPath("XDG_CACHE_HOME", home() / ".cache") / id);
    app.workingDirectory = std::filesystem::current_path();
    app.appDataPath = app.workingDirectory / "Assets";
    if (const char* platform = std::getenv("THISTLE_PLATFORM")) app.platformName = platform;

    CLI::App cli{
        "thistle: the LFrame app host. Starts the engine, runs the framework's start-up hooks and "
        "frames until the app quits (SIGINT/SIGTERM quit cleanly)."};
    cli.set_config("--config", "", "Read options from this TOML/INI file", false);
    cli.add_option("--persistent-dir", app.persistentDataPath,
                   "Writable data kept between runs (env THISTLE_PERSISTENT_DIR)")
        ->capture_default_str();
    cli.add_option("--packaged-dir", app.packagedDataPath,
                   "Read-only data shipped with the app (env THISTLE_PACKAGED_DIR)")
        ->capture_default_str();
    cli.add_option("--cache-dir", app.cachePath,
                   "Cache directory; log files go here (env THISTLE_CACHE_DIR)")
        ->capture_default_str();
    cli.add_option("--working-dir", app.workingDirectory, "The project folder used when authoring")
        ->capture_default_str();
    cli.add_option("--app-data-dir", app.appDataPath,
                   "The app's data folder (\"Assets\" when authoring)")
        ->capture_default_str();
    cli.add_option("--platform", app.platformName,
                   "Platform name used in version texts (env THISTLE_PLATFORM)")
        ->capture_default_str();
    cli.add_flag("--authoring", app.isAuthoring, "Run as inside the authoring environment");
    cli.add_option(
           "--frames", options.frames,
           "Run N frames on the manual clock (background work finishes between frames), then quit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seconds", options.seconds, "Run S seconds on the manual clock, then quit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frame-rate", options.frameRate,
                   "Frames per second: the manual clock's step, and the pace of real-time running")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_flag("--quiet", options.quiet, "Print only warnings and errors");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    if (app.appDataPath.empty()) app.appDataPath = app.workingDirectory / "Assets";
    return options;
}

}  // namespace thistle
