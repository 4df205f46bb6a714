/*
 * Builds one HostOptions from the environment, an optional config file and the command line.
 * parseHostOptions() first fills the directory and platform defaults from environment variables,
 * then has the add functions bind options to fields, which the parse writes in place. What needs
 * the finished values comes after the parse: the data folder's fallback, the screenshot rules and
 * the two secrets. The prefixed variable names and the messages derive from programName(), so the
 * edition built in decides which of those variables are read.
 */
#include "HostOptions.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "DataDirectory.h"
#include "common/BuildInfo.h"
#include "common/CommandLine.h"
#include "common/ExitCodes.h"
#include "engine/services/SecretSource.h"
#include "front/Edition.h"

namespace thistle {
namespace {

// CLI11's PositiveNumber names the whole range of the type in its message; a person wants less.
const CLI::Validator kPositive(
    [](const std::string& text) {
        // CLI11 takes an empty result as acceptance and any other text as the error message. The
        // end pointer must reach the terminator, so "12x" fails although strtod reads 12 from it,
        // and "nan" fails because it does not compare above 0.
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0' && value > 0
                   ? std::string()
                   : "\"" + text + "\" is not a number above 0";
    },
    "POSITIVE");

// The edition's prefix before a variable's own name: env("MAIL_SERVER") is THISTLE_MAIL_SERVER
// for thistle, EMBERFOLK_MAIL_SERVER for emberfolk.
std::string env(const char* name) {
    return environmentPrefix() + name;
}

// A variable set to the empty string counts as unset, so it yields the fallback and not an empty
// path.
std::filesystem::path envPath(const std::string& name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : fallback;
}

// Without HOME the defaults move under the system's temporary folder: with that at /tmp and no
// cache variable set, thistle's cache path is /tmp/.cache/com.lframe.thistle.
std::filesystem::path home() {
    return envPath("HOME", std::filesystem::temp_directory_path());
}

// Where the secrets' files are named; the secrets themselves never pass through CLI11.
struct SecretFiles {
    std::filesystem::path mailPassword;
    std::filesystem::path analyticsDeveloperKey;
};

// The two secrets are bound as file paths only; readSecrets() turns them into values after the
// parse. The other options write straight into the settings.
void addFrontOptions(CLI::App& cli, front::FrontSettings& front, SecretFiles& secrets) {
    auto& mail = front.mail;
    cli.add_option("--mail-server", mail.server, "SMTP server of the registration mail")
        ->envname(env("MAIL_SERVER"));
    // capture_default_str() copies the field's present value into the help text, so the field must
    // hold its default before the option is added.
    cli.add_option("--mail-port", mail.port, "SMTP port; the connection is upgraded with STARTTLS")
        ->envname(env("MAIL_PORT"))
        ->check(CLI::Range(1, 65535))
        ->capture_default_str();
    cli.add_option("--mail-sender", mail.sender,
                   "Sender address of the registration mail, also the login name")
        ->envname(env("MAIL_SENDER"));
    cli.add_option("--mail-recipient", mail.recipient,
                   "The mailbox that receives the registrations")
        ->envname(env("MAIL_RECIPIENT"));
    cli.add_option(
           "--mail-password-file", secrets.mailPassword,
           "Owner-only file (mode 600) holding the mail password; the environment variable " +
               env("MAIL_PASSWORD") + " takes precedence")
        ->envname(env("MAIL_PASSWORD_FILE"));
    cli.add_option("--mail-ca-file", mail.caFile,
                   "CA certificates (PEM) trusted for the mail server instead of the system's")
        ->envname(env("MAIL_CA_FILE"));
    cli.add_option("--mail-connect-timeout", mail.connectTimeoutSeconds,
                   "Seconds to connect and log in to the mail server")
        ->envname(env("MAIL_CONNECT_TIMEOUT"))
        ->check(kPositive)
        ->capture_default_str();
    cli.add_option("--mail-timeout", mail.timeoutSeconds, "Seconds for the whole mail exchange")
        ->envname(env("MAIL_TIMEOUT"))
        ->check(kPositive)
        ->capture_default_str();
    cli.add_option("--analytics-dev-key-file", secrets.analyticsDeveloperKey,
                   "Owner-only file (mode 600) holding the analytics developer key; the "
                   "environment variable " +
                       env("ANALYTICS_DEV_KEY") + " takes precedence")
        ->envname(env("ANALYTICS_DEV_KEY_FILE"));
    cli.add_option("--fans-url-thistle", front.fansUrlThistle, "Fan page of the thistle edition")
        ->envname(env("FANS_URL_THISTLE"));
    cli.add_option("--fans-url-emberfolk", front.fansUrlEmberfolk,
                   "Fan page of the emberfolk edition")
        ->envname(env("FANS_URL_EMBERFOLK"));
}

void addAnalyticsOptions(CLI::App& cli, engine::AnalyticsConfig& analytics) {
    cli.add_option(
           "--analytics-endpoint", analytics.endpoint,
           "https address every analytics event is posted to as JSON (http only to this machine); "
           "empty: events only go to the cache directory's Analytics/Events.jsonl")
        ->envname(env("ANALYTICS_ENDPOINT"));
    cli.add_option("--analytics-timeout", analytics.timeoutSeconds,
                   "Seconds for each analytics post")
        ->envname(env("ANALYTICS_TIMEOUT"))
        ->check(kPositive)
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
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame as PNG (with --frames or --seconds; headless runs draw "
                   "off-screen)");
    // The pair mixes a number and a path, so both are collected as strings and checkScreenshots()
    // takes them apart once parsing is done.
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
        ->envname(env("ASSET_SERVER"))
        ->check([](const std::string& url) {
            return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0
                       ? std::string()
                       : "an http:// or https:// address, not \"" + url + "\"";
        });
    // main() takes every answer but "cancel" as confirm, and every scene but "Lobby" as Intro, so
    // the membership checks here and below are what turns a misspelt value into an error.
    cli.add_option("--update-answer", options.updateAnswer,
                   "What the demo answers when an update asks for consent")
        ->envname(env("UPDATE_ANSWER"))
        ->check(CLI::IsMember({"confirm", "cancel"}))
        ->capture_default_str();
    cli.add_option("--next-scene", options.nextScene,
                   "Intro: the app stays on the front's screens, its first scene; Lobby: the "
                   "front's scene switches to the framework demo's scene, which opens a demo "
                   "form")
        ->envname(env("NEXT_SCENE"))
        ->check(CLI::IsMember({"Intro", "Lobby"}))
        ->capture_default_str();
}

// Checks what spans several options or several values of one option, which the per-option
// validators do not see. It prints its own message; the caller only sets the exit code.
bool checkScreenshots(HostOptions& options, const std::vector<std::string>& everyArgs) {
    // The last frame is known in advance only when the run has a set length, which a real-time run
    // lacks. --screenshot-every has no such condition.
    if (options.screenshot && !options.frames && !options.seconds) {
        std::fprintf(stderr, "%s: --screenshot needs --frames or --seconds\n",
                     programName().c_str());
        return false;
    }
    // Without the option the vector stays empty and screenshotEvery keeps its 0, which means
    // never.
    if (everyArgs.size() == 2) {
        const std::string& k = everyArgs[0];
        char* end = nullptr;
        // "25 shots" gives every = 25 and the folder "shots". "25x" is refused because the end
        // pointer stops at the x, "0" and "-5" because they are below 1.
        const long long every = std::strtoll(k.c_str(), &end, 10);
        if (k.empty() || *end != '\0' || every < 1) {
            std::fprintf(stderr,
                         "%s: --screenshot-every needs a number of frames above 0, not \"%s\"\n",
                         programName().c_str(), k.c_str());
            return false;
        }
        options.screenshotEvery = every;
        options.screenshotDir = everyArgs[1];
    }
    return true;
}

// Stores the secrets only after both reads succeeded, so a failure leaves the front settings
// without either of them.
bool readSecrets(const SecretFiles& files, front::FrontSettings& front) {
    auto password = engine::readSecret(env("MAIL_PASSWORD").c_str(), files.mailPassword);
    auto key = engine::readSecret(env("ANALYTICS_DEV_KEY").c_str(), files.analyticsDeveloperKey);
    // Stops at the first failure, so one line is printed even when both secrets fail; the mail
    // password is reported first.
    for (const auto* secret : {&password, &key})
        if (!secret->ok()) {
            std::fprintf(stderr, "%s: %s\n", programName().c_str(), secret->error().c_str());
            return false;
        }
    front.mail.password = std::move(*password);
    front.analyticsDeveloperKey = std::move(*key);
    return true;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference, as main() does.
const std::string& programName() {
    static const std::string name(front::editionName(front::builtEdition()));
    return name;
}

const std::string& environmentPrefix() {
    static const std::string prefix = [] {
        std::string upper = programName();
        // toupper is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char first.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper + "_";
    }();
    return prefix;
}

namespace {

// These options have no envname(): parseHostOptions() has already put the variables' values into
// the fields as defaults, and the help texts name the variables by hand. A value from the command
// line or the config file overwrites them.
void addDirectoryOptions(CLI::App& cli, engine::AppConfig& app) {
    cli.add_option("--persistent-dir", app.persistentDataPath,
                   "Writable data kept between runs (env " + env("PERSISTENT_DIR") + ")")
        ->capture_default_str();
    cli.add_option("--packaged-dir", app.packagedDataPath,
                   "Read-only data shipped with the app (env " + env("PACKAGED_DIR") +
                       "); by default the installed data, share/lframe/data beside the bin/ "
                       "folder of an installed host, or the repository's data/ for a host in its "
                       "build tree")
        ->capture_default_str();
    cli.add_option("--cache-dir", app.cachePath,
                   "Cache directory; log files go here (env " + env("CACHE_DIR") + ")")
        ->capture_default_str();
    cli.add_option("--working-dir", app.workingDirectory, "The project folder used when authoring")
        ->capture_default_str();
    cli.add_option("--app-data-dir", app.appDataPath,
                   "The app's data folder, whose BundleData/ is the asset folder when authoring "
                   "(default: the packaged data folder)");
}

void addRunOptions(CLI::App& cli, HostOptions& options) {
    auto& app = options.app;
    cli.add_option("--platform", app.platformName,
                   "Platform name used in version texts (env " + env("PLATFORM") + ")")
        ->capture_default_str();
    cli.add_flag("--authoring", app.isAuthoring, "Run as inside the authoring environment");
    cli.add_option(
           "--frames", options.frames,
           "Run N frames on the manual clock (background work finishes between frames), then quit")
        ->check(kPositive);
    // main() rounds seconds times frame rate to whole frames: 1.51 at 60 per second is 90.6, so 91
    // frames run. When --frames is given too, it wins and the seconds are not used.
    cli.add_option("--seconds", options.seconds, "Run S seconds on the manual clock, then quit")
        ->check(kPositive);
    // Must be above 0 because main() divides by it, both for the manual clock's step and for the
    // real-time period: 50 gives 0.02 seconds.
    cli.add_option("--frame-rate", options.frameRate,
                   "Frames per second: the manual clock's step, and the pace of real-time running")
        ->check(kPositive)
        ->capture_default_str();
    // Bound to an optional so that main() can tell a missing seed from a given 0; only the missing
    // one is replaced by 1.
    cli.add_option("--seed", options.seed,
                   "Seed of the engine's random numbers (simulated runs take 1 unless given, so "
                   "that they repeat; real-time runs the system's)");
    auto* quiet = cli.add_flag("-q,--quiet", options.quiet,
                               "Print only warnings and errors (no log lines, no status lines)");
    // Excluding the quiet flag makes giving both a parse error, so no later code has to decide
    // between them.
    cli.add_flag("-v,--verbose", options.verbose,
                 "Print stack traces under errors too (the GameLog files of the cache directory "
                 "always have them)")
        ->excludes(quiet);
    cli.add_option("--audio-out", options.audioOut,
                   "Write what would be heard to this WAV file (16-bit stereo, 48 kHz, from the "
                   "first frame on)");
    cli.add_option("--input-script", options.inputScript,
                   "Replay this input script: presses, moves and releases at pixels, keys and "
                   "typed text at given frames or times (format: engine/input/InputScript.h)");
}

}  // namespace

std::optional<HostOptions> parseHostOptions(int argc, char** argv, int& exitCode) {
    // CLI11 holds references to these fields and writes them during the parse, so the object must
    // stay in place until then.
    HostOptions options;
    auto& app = options.app;
    // Each edition keeps its own data: a sign-up sent from one does not hide the other's form.
    app.appIdentifier = "com.lframe." + programName();
    // The identifier has to be set before the paths below are built, since it is their last
    // folder.
    const std::string& id = app.appIdentifier;
    app.packagedDataPath = envPath(env("PACKAGED_DIR"), defaultDataDirectory());
    // The edition's own variable is used as it stands, while the shared locations get the
    // identifier appended. For thistle, THISTLE_PERSISTENT_DIR=/p gives /p, and
    // XDG_DATA_HOME=/data alone gives /data/com.lframe.thistle. The cache path follows the same
    // order.
    app.persistentDataPath =
        envPath(env("PERSISTENT_DIR"), envPath("XDG_DATA_HOME", home() / ".local/share") / id);
    app.cachePath = envPath(env("CACHE_DIR"), envPath("XDG_CACHE_HOME", home() / ".cache") / id);
    app.workingDirectory = std::filesystem::current_path();
    // Without the variable the name keeps the default AppConfig gave it, which the help then
    // shows.
    if (const char* platform = std::getenv(env("PLATFORM").c_str())) app.platformName = platform;

    CLI::App cli{programName() + ": the LFrame app host, edition " + programName() +
                 ". Starts the engine, runs the framework's start-up hooks and frames until the "
                 "app quits (SIGINT/SIGTERM quit cleanly)."};
    cli.set_version_flag("--version", app::versionText(programName(), "edition " + programName()));
    cli.footer(std::string("Environment variables start with ") + environmentPrefix() +
               "; the command line wins over the config file, which wins over them.\n" +
               app::kExitStatusHelp);
    // The empty default name and the final false make the file optional: without --config none is
    // read. The pointer is kept for the error report below.
    auto* config = cli.set_config("--config", "", "Read options from this TOML/INI file", false);
    // An unknown key is an error, not silently skipped: a misspelt option, or a secret someone put
    // in the file (secrets are read from the environment or owner-only files only).
    cli.allow_config_extras(CLI::config_extras_mode::error);
    // Options are added only now because the directory defaults above must be final when their
    // help texts copy them.
    addDirectoryOptions(cli, app);
    addRunOptions(cli, options);
    addUpdateOptions(cli, options);
    // Declared here, not inside the function that adds the option, because the parse writes to it
    // after that function has returned. The same holds for secretFiles below.
    std::vector<std::string> everyArgs;
    addDisplayOptions(cli, options, everyArgs);
    SecretFiles secretFiles;
    addFrontOptions(cli, options.front, secretFiles);
    addAnalyticsOptions(cli, options.analytics);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as well, since CLI11 ends the parse for them by
        // throwing a kind of ParseError. The exit code therefore comes from the report and is not
        // fixed as a usage error.
        exitCode = app::reportParseError(cli, e, programName(), config);
        return std::nullopt;
    }
    // Waits for the parse so that the fallback follows the final packaged folder: --packaged-dir
    // /d without --app-data-dir gives /d for both.
    if (app.appDataPath.empty()) app.appDataPath = app.packagedDataPath;
    // The order matters: the secrets are not read at all when the screenshot options are already
    // wrong.
    if (!checkScreenshots(options, everyArgs) || !readSecrets(secretFiles, options.front)) {
        exitCode = app::kExitUsage;
        return std::nullopt;
    }
    return options;
}

}  // namespace thistle
