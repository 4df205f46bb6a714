// BuildCommand: the build pipeline's command, made from the build command line's arguments.
#pragma once

#include <map>
#include <string>

#include "engine/data/JsonRecord.h"
#include "settings/BuildTarget.h"

namespace lframe {

/// One build of the authoring environment's pipeline. The settings keep the last one
/// (LSetting::Build()->BuildCommandSet).
///
/// The signing passwords are not stored in the settings file (their members there are always
/// empty strings): they come from the environment variables LFRAME_KEYSTORE_PASS and
/// LFRAME_KEYALIAS_PASS, or, when those are not set, from the argument map.
///
/// \code
///   lframe::BuildCommand command({{"target", "Android"}, {"version", "1.2.0.3"}, {"export",
///   "True"}}); command.GetVersionFileDir();  // "Android_1.2.0.3"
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
    std::string keystorePass;  ///< written to the file as "" and never read from it
    std::string keyaliasName;
    std::string keyaliasPass;  ///< written to the file as "" and never read from it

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

private:
    // The place of a signing password in the settings file: always written as "", and whatever
    // the file holds there is never read back.
    struct BlankInFile {};
    [[no_unique_address]] BlankInFile mKeystorePassInFile;
    [[no_unique_address]] BlankInFile mKeyaliasPassInFile;

    friend struct engine::JsonCodec<BlankInFile>;

    // Listed by hand rather than with ENGINE_JSON_FIELDS, which names each member after its field:
    // the two passwords are stored under their own names but from the blank placeholders.
    friend constexpr auto engineJsonFields(const BuildCommand*) {
        using engine::json_detail::field;
        return std::make_tuple(
            field<BuildCommand>("target", &BuildCommand::target),
            field<BuildCommand>("define", &BuildCommand::define),
            field<BuildCommand>("appName", &BuildCommand::appName),
            field<BuildCommand>("appIdentifier", &BuildCommand::appIdentifier),
            field<BuildCommand>("version", &BuildCommand::version),
            field<BuildCommand>("versionCode", &BuildCommand::versionCode),
            field<BuildCommand>("isDevelopment", &BuildCommand::isDevelopment),
            field<BuildCommand>("isExport", &BuildCommand::isExport),
            field<BuildCommand>("isSplit", &BuildCommand::isSplit),
            field<BuildCommand>("isAppBundle", &BuildCommand::isAppBundle),
            field<BuildCommand>("keystoreName", &BuildCommand::keystoreName),
            field<BuildCommand>("keystorePass", &BuildCommand::mKeystorePassInFile),
            field<BuildCommand>("keyaliasName", &BuildCommand::keyaliasName),
            field<BuildCommand>("keyaliasPass", &BuildCommand::mKeyaliasPassInFile));
    }
};

}  // namespace lframe

template <>
struct engine::JsonCodec<lframe::BuildCommand::BlankInFile> {
    static OrderedJson write(const lframe::BuildCommand::BlankInFile&) { return ""; }
    static void read(const OrderedJson&, lframe::BuildCommand::BlankInFile&, const JsonPath&) {}
};
