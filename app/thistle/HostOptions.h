// The app host's command line, config file and environment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/services/AnalyticsConfig.h"
#include "front/FrontSettings.h"

namespace thistle {

struct HostOptions {
    engine::AppConfig app;
    /// Secrets included, read from the environment or owner-only files.
    front::FrontSettings front;
    engine::AnalyticsConfig analytics;
    std::optional<std::int64_t> frames;  ///< run this many frames on the manual clock, then end
    std::optional<double> seconds;       ///< run this many seconds on the manual clock, then end
    double frameRate = 60.0;             ///< frames per second of the manual clock
    /// the engine's random seed; simulated runs take 1 without it
    std::optional<std::uint32_t> seed;
    bool quiet = false;                             ///< only warnings and errors on the console
    bool verbose = false;                           ///< stack traces on the console too
    std::optional<std::filesystem::path> audioOut;  ///< write the mix to this WAV file
    /// replay this input script (engine/input/InputScript.h) from the first frame on
    std::optional<std::filesystem::path> inputScript;
    bool headless = false;  ///< never open a window
    int width = 1280;       ///< the window's (or the off-screen picture's) size
    int height = 720;
    std::optional<std::filesystem::path> screenshot;  ///< the last frame as PNG
    std::int64_t screenshotEvery = 0;                 ///< every K frames as PNG, 0 = never
    std::filesystem::path screenshotDir;              ///< where those go
    std::optional<std::filesystem::path> scene;       ///< a scene file loaded at start
    /// The asset server's root address; replaces the settings' HttpServerAssetRootUrl in memory
    /// and makes the demo run the version update. Empty: no update.
    std::string assetServer;
    /// The demo's answer when an update asks for consent: "confirm" or "cancel".
    std::string updateAnswer = "confirm";
    /// Write every frame's main-thread time to this file at the end (FrameStamps.h).
    std::optional<std::filesystem::path> frameTimes;
    /// "Intro": the app stays on the front, its first scene; "Lobby": the front switches to the
    /// framework demo.
    std::string nextScene = "Intro";
};

/// The program's name, which is its edition's: "thistle" or "emberfolk". Every message of the
/// host starts with it.
[[nodiscard]] const std::string& programName();
/// The prefix of the host's environment variables: "THISTLE_" or "EMBERFOLK_".
[[nodiscard]] const std::string& environmentPrefix();

/// Parses the command line, the config file and the environment (command line first, then the
/// config file, then the environment), and reads the secrets. Returns nullopt with `exitCode`
/// set when the process should end: 0 after --help or --version, 2 (a usage error) after a bad
/// option, a bad config file or an unreadable secret, reported in one line on stderr.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, int& exitCode);

}  // namespace thistle
