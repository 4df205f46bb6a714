/*
 * Keeps the app's configuration, the record of opened addresses and the quit request in one
 * process-wide state, which the static methods read and change. The getters return references into
 * that state, so a later configure() changes what they show. openURL() checks an address, records
 * it and, if the configuration allows, hands it to the desktop's launcher. Only the quit flag is
 * atomic; the rest has no lock, so configure() must not overlap with other calls.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>

#include "engine/log/Log.h"
#include "engine/platform/Url.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
    AppConfig config;
    std::vector<std::string> openedURLs;
    std::atomic<bool> quitRequested{false};
};

AppState& state() {
    static AppState s;
    return s;
}

bool hasWebScheme(std::string_view url) {
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

bool hasControlCharacters(std::string_view url) {
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void launchBrowser(const std::string& url) {
    // posix_spawnp hands the address over as one argument: no shell ever parses it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The result covers only starting the launcher; its exit status is collected later and
    // ignored.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::warning("openURL: no browser launcher found for {0}", redactUrl(url));
        return;
    }
    // The launcher may take seconds (a browser starting up); the frame must not wait for it. A
    // thread of its own reaps it, so it leaves no zombie.
    std::thread([pid] {
        // pid is captured by value because this thread outlives the call. A signal can interrupt
        // waitpid, hence the retry on EINTR.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

// A pending quit request survives this; clearQuitRequest() resets it separately.
void Application::configure(AppConfig config) {
    state().config = std::move(config);
    state().openedURLs.clear();
}
const AppConfig& Application::config() {
    return state().config;
}
const std::filesystem::path& Application::persistentDataPath() {
    return state().config.persistentDataPath;
}
const std::filesystem::path& Application::packagedDataPath() {
    return state().config.packagedDataPath;
}
const std::filesystem::path& Application::cachePath() {
    return state().config.cachePath;
}
const std::filesystem::path& Application::workingDirectory() {
    return state().config.workingDirectory;
}
const std::filesystem::path& Application::appDataPath() {
    return state().config.appDataPath;
}
const std::string& Application::platformName() {
    return state().config.platformName;
}
bool Application::isAuthoring() {
    return state().config.isAuthoring;
}
const std::string& Application::appIdentifier() {
    return state().config.appIdentifier;
}

bool Application::openURL(std::string_view url) {
    if (!hasWebScheme(url) || hasControlCharacters(url)) {
        Log::warning("openURL refused a non-web address: {0}", redactUrl(url));
        return false;
    }
    std::string address(url);
    // Recorded before the launch, so true means accepted: the address stays listed even if no
    // launcher starts.
    state().openedURLs.push_back(address);
    if (state().config.launchBrowser) launchBrowser(address);
    return true;
}

const std::vector<std::string>& Application::openedURLs() {
    return state().openedURLs;
}

void Application::quit() {
    state().quitRequested = true;
}
bool Application::isQuitRequested() {
    return state().quitRequested;
}
void Application::clearQuitRequest() {
    state().quitRequested = false;
}

}  // namespace engine
