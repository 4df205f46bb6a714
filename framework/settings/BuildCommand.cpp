// Building a command from its argument map, and the develop-version step.
#include "settings/BuildCommand.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "settings/LSetting.h"
#include "tools/LFrameExtension_Value.h"
#include "update/LVersionInfo.h"

namespace lframe {
namespace {

using Args = std::map<std::string, std::string>;

void TakeText(const Args& args, const char* key, std::string& member) {
    if (const auto found = args.find(key); found != args.end()) member = found->second;
}

void TakeBool(const Args& args, const char* key, bool& member) {
    if (const auto found = args.find(key); found != args.end())
        member = LFrameExtension::ToBool(found->second);
}

void TakeInt(const Args& args, const char* key, int& member) {
    if (const auto found = args.find(key); found != args.end())
        member = LFrameExtension::ToInt(found->second);
}

// Secrets are best kept off command lines, where every process listing shows them.
void TakeSecret(const Args& args, const char* key, const char* variable, std::string& member) {
    const char* fromEnvironment = std::getenv(variable);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        member = fromEnvironment;
    } else {
        TakeText(args, key, member);
    }
}

}  // namespace

BuildCommand::BuildCommand(const Args& args) {
    if (const auto found = args.find("target"); found != args.end())
        target = ParseBuildTarget(found->second);
    TakeText(args, "define", define);
    TakeText(args, "appName", appName);
    TakeText(args, "appIdentifier", appIdentifier);
    TakeText(args, "version", version);
    TakeInt(args, "versionCode", versionCode);
    TakeBool(args, "isDevelopment", isDevelopment);
    TakeBool(args, "export", isExport);
    TakeBool(args, "split", isSplit);
    TakeBool(args, "isAppBundle", isAppBundle);
    TakeText(args, "keystoreName", keystoreName);
    TakeSecret(args, "keystorePass", kKeystorePassVariable, keystorePass);
    TakeText(args, "keyaliasName", keyaliasName);
    TakeSecret(args, "keyaliasPass", kKeyaliasPassVariable, keyaliasPass);
}

std::string BuildCommand::GetVersionFileDir() const {
    return ToString(target) + "_" + version;
}

void BuildCommand::IncreaseDevelopVersion() {
    LVersionInfo parsed;
    LVersionInfo::ParseVersion(LSetting::Build()->BuildCommandSet.version, parsed);
    // Wraps like the 32-bit counter it is rather than overflowing.
    parsed.ResourceVersion = static_cast<int>(static_cast<unsigned>(parsed.ResourceVersion) + 1u);
    // The plain numbers: GetVersionFileDir puts the platform in front of them.
    version = parsed.NumberText();
}

}  // namespace lframe
