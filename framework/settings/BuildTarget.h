// BuildTarget: the platforms a build is made for, named as the build command line names them.
#pragma once

#include <string>
#include <string_view>

#include "engine/log/Error.h"

namespace lframe {

/// Stored in the settings file as its number.
enum class BuildTarget : int {
    Android = 0,
    iOS = 1,
    StandaloneWindows64 = 2,
    StandaloneLinux64 = 3,
    StandaloneOSX = 4,
    WebGL = 5,
};

/// Thrown when a text names no BuildTarget.
class BuildTargetParseError : public engine::Error {
public:
    using engine::Error::Error;
};

/// The value's name ("Android"); the number as text for a value without a name.
[[nodiscard]] std::string ToString(BuildTarget target);
/// The value of that exact name (letter case included). Throws BuildTargetParseError.
[[nodiscard]] BuildTarget ParseBuildTarget(std::string_view name);

}  // namespace lframe
