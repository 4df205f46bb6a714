// Names of the build targets.
#include "settings/BuildTarget.h"

#include <array>
#include <utility>

namespace lframe {
namespace {

// Converts build targets to and from text by walking one shared table, so a listed target's name
// parses back to the same target.
constexpr std::array<std::pair<BuildTarget, std::string_view>, 6> kNames{{
    {BuildTarget::Android, "Android"},
    {BuildTarget::iOS, "iOS"},
    {BuildTarget::StandaloneWindows64, "StandaloneWindows64"},
    {BuildTarget::StandaloneLinux64, "StandaloneLinux64"},
    {BuildTarget::StandaloneOSX, "StandaloneOSX"},
    {BuildTarget::WebGL, "WebGL"},
}};

}  // namespace

std::string ToString(BuildTarget target) {
    for (const auto& [value, name] : kNames) {
        if (value == target) return std::string(name);
    }
    // Reached by a number cast to the enum without a table entry: 9 gives "9", which
    // ParseBuildTarget rejects.
    return std::to_string(static_cast<int>(target));
}

BuildTarget ParseBuildTarget(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        if (known == name) return value;
    }
    throw BuildTargetParseError("Requested value '" + std::string(name) + "' was not found.");
}

}  // namespace lframe
