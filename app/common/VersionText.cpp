#include <string>

#include "common/BuildInfo.h"

namespace app {

std::string versionText(std::string_view program, std::string_view edition) {
    std::string text(program);
    text += ' ';
    text += projectVersion();
    if (!buildCommit().empty()) {
        text += " (commit ";
        text += buildCommit();
        text += ')';
    }
    text += ", ";
    text += edition;
    text += "\nbuilt with ";
    text += libraryVersions();
    return text;
}

}  // namespace app
