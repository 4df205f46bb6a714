// What the platform tells the app about itself: its directories, platform name, identity, and the
// few things it can ask of the platform (open a URL, quit).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where the app's files live and what it runs as. The host fills it from its options.
struct AppConfig {
    std::filesystem::path persistentDataPath;  ///< writable, kept between runs
    std::filesystem::path packagedDataPath;    ///< read-only data shipped with the app
    std::filesystem::path cachePath;           ///< writable, may be cleared by the system
    std::filesystem::path workingDirectory;    ///< the project folder when authoring
    std::filesystem::path appDataPath;     ///< the app's own data folder ("Assets" when authoring)
    std::string platformName = "Android";  ///< the desktop host stands in for the phone
    bool isAuthoring = false;              ///< running inside the authoring environment
    /// The app's reverse-domain identifier (what a store and an analytics service know it by)
    std::string appIdentifier = "com.lframe.thistle";
    bool launchBrowser = true;  ///< false: openURL only records the address (tests, headless runs)
};

/// Application services. Static, like the platform they stand for; configured by each engine
/// from its AppConfig when it is made, which also empties the record of opened addresses.
///
/// \code
///   auto saves = engine::Application::persistentDataPath() / "save.json";
///   if (!engine::Application::openURL("https://example.org/survey")) { ... }
/// \endcode
class Application {
public:
    /// Replaces the configuration and empties the record of opened addresses; the engine calls it
    /// when it is made. Nothing is checked: a folder that does not exist fails where it is used.
    static void configure(AppConfig config);
    /// The configuration last given to configure() (the defaults before).
    [[nodiscard]] static const AppConfig& config();

    /// AppConfig::persistentDataPath: writable, kept between runs (saves, downloaded bundles).
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    /// AppConfig::packagedDataPath: the read-only data shipped with the app.
    [[nodiscard]] static const std::filesystem::path& packagedDataPath();
    /// AppConfig::cachePath: writable, may be cleared by the system (logs, the analytics file).
    [[nodiscard]] static const std::filesystem::path& cachePath();
    /// AppConfig::workingDirectory: the project folder when authoring.
    [[nodiscard]] static const std::filesystem::path& workingDirectory();
    /// AppConfig::appDataPath: the app's own data folder.
    [[nodiscard]] static const std::filesystem::path& appDataPath();
    /// AppConfig::platformName ("Android" unless the host says otherwise): the platform folders of
    /// bundles and versions are named after it.
    [[nodiscard]] static const std::string& platformName();
    /// AppConfig::isAuthoring: running inside the authoring environment.
    [[nodiscard]] static bool isAuthoring();
    /// AppConfig::appIdentifier.
    [[nodiscard]] static const std::string& appIdentifier();

    /// Opens an http or https address in the system browser (never through a shell), without
    /// waiting for the launcher. Anything else is refused with a warning and false. Every
    /// accepted address since the last configure() is recorded. Logged addresses show their
    /// credentials as "***".
    static bool openURL(std::string_view url);
    /// Every address openURL() accepted since the last configure(), in order (also when the browser
    /// is not launched).
    [[nodiscard]] static const std::vector<std::string>& openedURLs();

    /// Asks the host to end the app after the current frame; every object is then destroyed, so
    /// destroyed callbacks run.
    static void quit();
    /// Whether quit() was called since the engine started (or the request was last cleared).
    [[nodiscard]] static bool isQuitRequested();
    /// The engine clears the request when it starts afresh.
    static void clearQuitRequest();
};

}  // namespace engine
