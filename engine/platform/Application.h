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
    static void configure(AppConfig config);
    [[nodiscard]] static const AppConfig& config();

    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    [[nodiscard]] static const std::filesystem::path& packagedDataPath();
    [[nodiscard]] static const std::filesystem::path& cachePath();
    [[nodiscard]] static const std::filesystem::path& workingDirectory();
    [[nodiscard]] static const std::filesystem::path& appDataPath();
    [[nodiscard]] static const std::string& platformName();
    [[nodiscard]] static bool isAuthoring();
    [[nodiscard]] static const std::string& appIdentifier();

    /// Opens an http or https address in the system browser (never through a shell), without
    /// waiting for the launcher. Anything else is refused with a warning and false. Every
    /// accepted address since the last configure() is recorded. Logged addresses show their
    /// credentials as "***".
    static bool openURL(std::string_view url);
    [[nodiscard]] static const std::vector<std::string>& openedURLs();

    /// Asks the host to end the app after the current frame; every object is then destroyed, so
    /// destroyed callbacks run.
    static void quit();
    [[nodiscard]] static bool isQuitRequested();
    /// The engine clears the request when it starts afresh.
    static void clearQuitRequest();
};

}  // namespace engine
