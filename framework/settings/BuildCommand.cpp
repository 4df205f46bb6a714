// Building a command from its argument map, and the develop-version step.
#include "settings/BuildCommand.h"

#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "settings/LSetting.h"
#include "tools/LFrameExtension_Value.h"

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

// The four parts of "a.b.c.d", as the version files read them; false (with the version
// files' error) when the text has not exactly four '.'-separated pieces.
bool ParseVersion(const std::string& text, std::vector<int>& parts) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == '.') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    if (pieces.size() != 4) {
        engine::Log::error("ParseVersion error {0}", text);
        return false;
    }
    parts.clear();
    for (const auto& piece : pieces) parts.push_back(LFrameExtension::ToInt(piece));
    return true;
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
    std::vector<int> parts{0, 0, 0, 0};
    (void)ParseVersion(LSetting::Build()->BuildCommandSet.version, parts);
    // Wraps like the 32-bit counter it is rather than overflowing.
    parts[3] = static_cast<int>(static_cast<unsigned>(parts[3]) + 1u);
    version = fmt::format("{0}.{1}.{2}.{3}", parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace lframe
