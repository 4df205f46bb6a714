// The values several commands take, checked while the command line is read.
#include <cctype>
#include <string>

#include "Command.h"
#include "update/LVersionInfo.h"

namespace cli {

CLI::Validator versionNumber() {
    return CLI::Validator(
        [](const std::string& text) {
            lframe::LVersionInfo version;
            // An underscore is refused before the parser runs, so "1_2_0_4" fails here whatever
            // the parser would make of it. An empty result tells CLI11 that the value is accepted.
            if (text.find('_') == std::string::npos &&
                lframe::LVersionInfo::TryParseVersion(text, version))
                return std::string();
            return "the version \"" + text + "\" is not four numbers joined by '.'";
        },
        "A.B.C.D");
}

CLI::Validator platformName() {
    return CLI::Validator(
        [](const std::string& text) {
            bool ok = !text.empty();
            // The cast matters: isalnum is undefined for negative values, which plain char can
            // give for non-ASCII bytes.
            for (const char c : text) ok = ok && std::isalnum(static_cast<unsigned char>(c)) != 0;
            return ok ? std::string()
                      : "the platform \"" + text + "\" is not a name of letters and digits";
        },
        "NAME");
}

}  // namespace cli
