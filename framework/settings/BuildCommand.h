// BuildCommand: the build pipeline's command, made from the build command line's arguments.
#pragma once

#include <map>
#include <string>

#include "engine/JsonRecord.h"
#include "settings/BuildTarget.h"

namespace lframe {

/// One build of the authoring environment's pipeline. The settings keep the last one
/// (LSetting::Build()->BuildCommandSet).
///
/// The signing passwords are not stored in the settings file: they come from the environment
/// variables LFRAME_KEYSTORE_PASS and LFRAME_KEYALIAS_PASS, or, when those are not set, from
/// the argument map.
///
/// \code
///   lframe::BuildCommand command({{"target", "Android"}, {"version", "1.2.0.3"}, {"export", "True"}});
///   command.GetVersionFileDir();  // "Android_1.2.0.3"
/// \endcode
struct BuildCommand {
    static constexpr const char* kKeystorePassVariable = "LFRAME_KEYSTORE_PASS";
    static constexpr const char* kKeyaliasPassVariable = "LFRAME_KEYALIAS_PASS";

    BuildTarget target = BuildTarget::Android;
    std::string define;
    std::string appName = "Thistle Wardens";
    std::string appIdentifier = "com.brinq.appname";
    /// Four numbers joined by dots.
    std::string version = "0.0.0.0";
    int versionCode = 0;
    bool isDevelopment = false;
    bool isExport = false;
    bool isSplit = false;
    bool isAppBundle = false;
    std::string keystoreName;
    std::string keystorePass;  ///< not stored
    std::string keyaliasName;
    std::string keyaliasPass;  ///< not stored

    BuildCommand() = default;
    /// Each member from the text under its key, or its default when the key is absent.
    /// Booleans read "true"/"false" in any case (else "ToBool error {0}" and false); ints the
    /// trimmed decimal (else "ToInt error =[{0}]" and 0); "target" the exact value name.
    /// Throws BuildTargetParseError for a "target" that names no platform.
    explicit BuildCommand(const std::map<std::string, std::string>& args);

    /// target's name, "_", version: "Android_1.2.0.3".
    [[nodiscard]] std::string GetVersionFileDir() const;
    /// Sets `version` to the settings' own BuildCommandSet.version with its fourth number
    /// raised by one ("1.2.0.3" gives "1.2.0.4").
    void IncreaseDevelopVersion();

    ENGINE_JSON_FIELDS(BuildCommand, target, define, appName, appIdentifier, version, versionCode, isDevelopment,
                       isExport, isSplit, isAppBundle, keystoreName, keyaliasName)
};

}  // namespace lframe
