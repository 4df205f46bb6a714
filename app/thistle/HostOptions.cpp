#include "HostOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/services/SecretSource.h"
#include "front/Edition.h"

namespace thistle {
namespace {

std::filesystem::path envPath(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : fallback;
}

std::filesystem::path home() {
    return envPath("HOME", std::filesystem::temp_directory_path());
}

// Where the secrets' files are named; the secrets themselves never pass through CLI11.
struct SecretFiles {
    std::filesystem::path mailPassword;
    std::filesystem::path analyticsDeveloperKey;
};

void addFrontOptions(CLI::App& cli, front::FrontSettings& front, SecretFiles& secrets) {
    auto& mail = front.mail;
    cli.add_option("--mail-server", mail.server, "SMTP server of the registration mail")
        ->envname("THISTLE_MAIL_SERVER");
    cli.add_option("--mail-port", mail.port, "SMTP port; the connection is upgraded with STARTTLS")
        ->envname("THISTLE_MAIL_PORT")
        ->check(CLI::Range(1, 65535))
        ->capture_default_str();
    cli.add_option("--mail-sender", mail.sender,
                   "Sender address of the registration mail, also the login name")
        ->envname("THISTLE_MAIL_SENDER");
    cli.add_option("--mail-recipient", mail.recipient,
                   "The mailbox that receives the registrations")
        ->envname("THISTLE_MAIL_RECIPIENT");
    cli.add_option("--mail-password-file", secrets.mailPassword,
                   "Owner-only file (mode 600) holding the mail password; the environment variable "
                   "THISTLE_MAIL_PASSWORD takes precedence")
        ->envname("THISTLE_MAIL_PASSWORD_FILE");
    cli.add_option("--mail-ca-file", mail.caFile,
                   "CA certificates (PEM) trusted for the mail server instead of the system's")
        ->envname("THISTLE_MAIL_CA_FILE");
    cli.add_option("--mail-connect-timeout", mail.connectTimeoutSeconds,
                   "Seconds to connect and log in to the mail server")
        ->envname("THISTLE_MAIL_CONNECT_TIMEOUT")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--mail-timeout", mail.timeoutSeconds, "Seconds for the whole mail exchange")
        ->envname("THISTLE_MAIL_TIMEOUT")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--analytics-dev-key-file", secrets.analyticsDeveloperKey,
                   "Owner-only file (mode 600) holding the analytics developer key; the "
                   "environment variable THISTLE_ANALYTICS_DEV_KEY takes precedence")
        ->envname("THISTLE_ANALYTICS_DEV_KEY_FILE");
    cli.add_option("--fans-url-thistle", front.fansUrlThistle, "Fan page of the thistle edition")
        ->envname("THISTLE_FANS_URL_THISTLE");
    cli.add_option("--fans-url-emberfolk", front.fansUrlEmberfolk,
                   "Fan page of the emberfolk edition")
        ->envname("THISTLE_FANS_URL_EMBERFOLK");
}

void addAnalyticsOptions(CLI::App& cli, engine::AnalyticsConfig& analytics) {
    cli.add_option(
           "--analytics-endpoint", analytics.endpoint,
           "https address every analytics event is posted to as JSON (http only to this machine); "
           "empty: events only go to the cache directory's Analytics/Events.jsonl")
        ->envname("THISTLE_ANALYTICS_ENDPOINT");
    cli.add_option("--analytics-timeout", analytics.timeoutSeconds,
                   "Seconds for each analytics post")
        ->envname("THISTLE_ANALYTICS_TIMEOUT")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
}

void addDisplayOptions(CLI::App& cli, HostOptions& options, std::vector<std::string>& everyArgs) {
    cli.add_flag("--headless", options.headless,
                 "Never open a window (without a display the host runs headless anyway)");
    cli.add_option("--width", options.width, "Width of the window or off-screen picture, pixels")
        ->check(CLI::Range(1, 16384))
        ->capture_default_str();
    cli.add_option("--height", options.height, "Height of the window or off-screen picture, pixels")
        ->check(CLI::Range(1, 16384))
        ->capture_default_str();
    cli.add_flag("--software-renderer", options.softwareRenderer,
                 "Draw the window with SDL's software renderer (the off-screen picture's pixels)");
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame as PNG (with --frames or --seconds; headless runs draw "
                   "off-screen)");
    cli.add_option("--screenshot-every", everyArgs,
                   "K DIR: write every K-th frame as DIR/frame_NNNNNN.png (the frame's number)")
        ->expected(2)
        ->type_name("K DIR");
    cli.add_option("--frame-times", options.frameTimes,
                   "Write how long each frame kept the main thread (steady clock and CPU time) "
                   "and the time before the first frame to this file when the app ends");
    cli.add_option("--scene", options.scene,
                   "Load this scene file (engine/assets/ObjectFile.h) into the scene at start");
}

void addUpdateOptions(CLI::App& cli, HostOptions& options) {
    cli.add_option("--asset-server", options.assetServer,
                   "Root address of the asset server (http or https); replaces the settings' "
                   "HttpServerAssetRootUrl, and the demo updates its assets from it at start")
        ->envname("THISTLE_ASSET_SERVER")
        ->check([](const std::string& url) {
            return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0
                       ? std::string()
                       : "an http:// or https:// address, not \"" + url + "\"";
        });
    cli.add_option("--update-answer", options.updateAnswer,
                   "What the demo answers when an update asks for consent")
        ->envname("THISTLE_UPDATE_ANSWER")
        ->check(CLI::IsMember({"confirm", "cancel"}))
        ->capture_default_str();
    cli.add_option("--next-scene", options.nextScene,
                   "The scene the first scene switches to: Intro (the front's screens) or Lobby "
                   "(the framework demo's scene, which opens a demo form)")
        ->envname("THISTLE_NEXT_SCENE")
        ->check(CLI::IsMember({"Intro", "Lobby"}))
        ->capture_default_str();
}

bool checkScreenshots(HostOptions& options, const std::vector<std::string>& everyArgs) {
    if (options.screenshot && !options.frames && !options.seconds) {
        std::fprintf(stderr, "thistle: --screenshot needs --frames or --seconds\n");
        return false;
    }
    if (everyArgs.size() == 2) {
        const std::string& k = everyArgs[0];
        char* end = nullptr;
        const long long every = std::strtoll(k.c_str(), &end, 10);
        if (k.empty() || *end != '\0' || every < 1) {
            std::fprintf(stderr,
                         "thistle: --screenshot-every needs a number of frames above 0, "
                         "not \"%s\"\n",
                         k.c_str());
            return false;
        }
        options.screenshotEvery = every;
        options.screenshotDir = everyArgs[1];
    }
    return true;
}

bool readSecrets(const SecretFiles& files, front::FrontSettings& front) {
    auto password = engine::readSecret("THISTLE_MAIL_PASSWORD", files.mailPassword);
    auto key = engine::readSecret("THISTLE_ANALYTICS_DEV_KEY", files.analyticsDeveloperKey);
    for (const auto* secret : {&password, &key})
        if (!secret->error.empty()) {
            std::fprintf(stderr, "thistle: %s\n", secret->error.c_str());
            return false;
        }
    front.mail.password = std::move(password.value);
    front.analyticsDeveloperKey = std::move(key.value);
    return true;
}

}  // namespace

std::optional<HostOptions> parseHostOptions(int argc, char** argv, int& exitCode) {
    HostOptions options;
    auto& app = options.app;
    // Each edition keeps its own data: a sign-up sent from one does not hide the other's form.
    app.appIdentifier = "com.lframe." + std::string(front::editionName(front::builtEdition()));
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
    // An unknown key is an error, not silently skipped: a misspelt option, or a secret someone put
    // in the file (secrets are read from the environment or owner-only files only).
    cli.allow_config_extras(CLI::config_extras_mode::error);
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
    cli.add_option("--audio-out", options.audioOut,
                   "Write what would be heard to this WAV file (16-bit stereo, 48 kHz, from the "
                   "first frame on)");
    cli.add_option("--input-script", options.inputScript,
                   "Replay this input script: presses, moves and releases at pixels, keys and "
                   "typed text at given frames or times (format: engine/input/InputScript.h)");
    addUpdateOptions(cli, options);
    std::vector<std::string> everyArgs;
    addDisplayOptions(cli, options, everyArgs);
    SecretFiles secretFiles;
    addFrontOptions(cli, options.front, secretFiles);
    addAnalyticsOptions(cli, options.analytics);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    if (app.appDataPath.empty()) app.appDataPath = app.workingDirectory / "Assets";
    if (!checkScreenshots(options, everyArgs)) {
        exitCode = 2;
        return std::nullopt;
    }
    if (!readSecrets(secretFiles, options.front)) {
        exitCode = 2;
        return std::nullopt;
    }
    return options;
}

}  // namespace thistle
