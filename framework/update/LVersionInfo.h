// LVersionInfo: a four-part version number, its text form and the test whether a server's
// version is newer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// Major, minor, patch and resource part of an app's assets. The version text names the asset
/// server's folder of a version and is what the version files hold: the platform's name, '_',
/// then the four parts joined by '.' ("Android_1.2.0.4").
///
/// \code
///   lframe::LVersionInfo local, server;
///   lframe::LVersionInfo::ParseVersion("Android_1.2.0.4", server);
///   if (local.CheckVersion(server)) StartUpdate();   // 0.0.0.0 is older
///   server.VesionText();                             // "Android_1.2.0.4" on Android
/// \endcode
struct LVersionInfo {
    std::int32_t MajorVersion = 0;
    std::int32_t MinorVersion = 0;
    std::int32_t PatchVersion = 0;
    /// Raised by one by the build command's develop-version step.
    std::int32_t ResourceVersion = 0;

    /// The platform's name (engine::Application::platformName()), '_', "a.b.c.d".
    [[nodiscard]] std::string VesionText() const;
    /// "a.b.c.d" alone, without the platform.
    [[nodiscard]] std::string NumberText() const;

    /// Fills `version` from "a.b.c.d" or a version text "Platform_a.b.c.d": a platform prefix
    /// (everything up to and including the last '_' of the first piece) is dropped. A text that
    /// is not exactly four '.'-separated pieces logs the error "ParseVersion error {0}" and leaves
    /// `version` unchanged; a piece that is not a decimal number reads as 0 with the warning
    /// "ToInt error =[{0}]".
    static void ParseVersion(const std::string& vesionStr, LVersionInfo& version);
    /// The strict form for tools: true and `version` filled only when the text (platform
    /// prefix allowed) is four non-negative decimal numbers; logs nothing.
    [[nodiscard]] static bool TryParseVersion(const std::string& vesionStr, LVersionInfo& version);

    /// Logs "ServerVersion: {0}" and "LocalVersion: {0}" (info), then answers whether
    /// `serverVersion` is newer than this one, the parts compared in order of significance:
    /// 1.2.3.5 against 1.2.3.4 is false, 2.0.0.0 against 1.5.0.0 is false, equal versions false.
    [[nodiscard]] bool CheckVersion(const LVersionInfo& serverVersion) const;
    /// All four parts are equal.
    [[nodiscard]] bool IsSameVersion(const LVersionInfo& ver) const noexcept;
    /// CheckVersion's comparison without its log lines: `other` is newer than this version.
    [[nodiscard]] bool IsOlderThan(const LVersionInfo& other) const noexcept;

    ENGINE_JSON_FIELDS(LVersionInfo, MajorVersion, MinorVersion, PatchVersion, ResourceVersion)
};

}  // namespace lframe
