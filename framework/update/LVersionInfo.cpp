// Version texts read and written, and the version comparison.
#include "update/LVersionInfo.h"

#include <charconv>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "tools/LFrameExtension_Value.h"

namespace lframe {
namespace {

// The four '.'-separated pieces, the platform prefix of the first one dropped; false when the
// text does not have exactly four.
bool SplitVersion(const std::string& text, std::vector<std::string>& pieces) {
    // Seeding one empty piece makes the count the number of dots plus one: "1.2.3" gives three and
    // is turned down, while "1.2.3." gives four with an empty last piece, which is left to the
    // callers to judge.
    pieces.assign(1, {});
    for (const char c : text) {
        if (c == '.') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    if (pieces.size() != 4) return false;
    // "Android_1" is the platform and the major part: the version files hold the version text.
    if (const auto underscore = pieces[0].rfind('_'); underscore != std::string::npos)
        pieces[0].erase(0, underscore + 1);
    return true;
}

// The tuple holds references into `v`, so it is good only while `v` lives. The order of the fields
// is their order of significance, which IsOlderThan depends on.
auto Parts(const LVersionInfo& v) {
    return std::tie(v.MajorVersion, v.MinorVersion, v.PatchVersion, v.ResourceVersion);
}

}  // namespace

std::string LVersionInfo::VesionText() const {
    return engine::Application::platformName() + "_" + NumberText();
}

std::string LVersionInfo::NumberText() const {
    return fmt::format("{0}.{1}.{2}.{3}", MajorVersion, MinorVersion, PatchVersion,
                       ResourceVersion);
}

void LVersionInfo::ParseVersion(const std::string& vesionStr, LVersionInfo& version) {
    std::vector<std::string> pieces;
    if (!SplitVersion(vesionStr, pieces)) {
        engine::Log::error("ParseVersion error {0}", vesionStr);
        return;
    }
    version.MajorVersion = LFrameExtension::ToInt(pieces[0]);
    version.MinorVersion = LFrameExtension::ToInt(pieces[1]);
    version.PatchVersion = LFrameExtension::ToInt(pieces[2]);
    version.ResourceVersion = LFrameExtension::ToInt(pieces[3]);
}

bool LVersionInfo::TryParseVersion(const std::string& vesionStr, LVersionInfo& version) {
    std::vector<std::string> pieces;
    if (!SplitVersion(vesionStr, pieces)) return false;
    // The numbers are gathered here first, so a bad fourth piece still leaves `version` as it was.
    std::int32_t parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string& piece = pieces[static_cast<std::size_t>(i)];
        const char* end = piece.data() + piece.size();
        // from_chars stops quietly at the first character it can't use: "12a" yields 12 with
        // `stop` at the 'a', hence the test against `end`. It accepts a leading '-', which is
        // therefore tested apart, and reports a number too large for 32 bits as an error.
        const auto [stop, error] = std::from_chars(piece.data(), end, parts[i]);
        if (piece.empty() || piece[0] == '-' || error != std::errc{} || stop != end) return false;
    }
    version = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

bool LVersionInfo::CheckVersion(const LVersionInfo& serverVersion) const {
    engine::Log::info("ServerVersion: {0}", serverVersion.VesionText());
    engine::Log::info("LocalVersion: {0}", VesionText());
    return IsOlderThan(serverVersion);
}

bool LVersionInfo::IsOlderThan(const LVersionInfo& other) const noexcept {
    return Parts(*this) < Parts(other);
}

bool LVersionInfo::IsSameVersion(const LVersionInfo& ver) const noexcept {
    return Parts(*this) == Parts(ver);
}

}  // namespace lframe
