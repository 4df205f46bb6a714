// Saving of JSON records, and the white-space rules the store reads them with.
#include "settings/LBase_Serialize.h"

#include "engine/log/Log.h"
#include "tools/LTool_File.h"

namespace lframe {
namespace {

// Writes a record to its file as JSON and supplies blank and trim helpers that share one
// white-space set.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

}  // namespace

std::string LBase_Serialize::FilePath() const {
    return {};
}

void LBase_Serialize::OnLoad() {}

void LBase_Serialize::OnSave() {}

bool LBase_Serialize::IsOwnerOnly() const {
    return false;
}

void LBase_Serialize::Save(bool prettyPrint) {
    Save(FilePath(), prettyPrint);
}

void LBase_Serialize::Save(const std::string& fullPath, bool prettyPrint) {
    // An empty path, which the base FilePath returns, ends the save before OnSave runs or anything
    // is written.
    if (fullPath.empty()) return;
    // Must precede ToJson so that changes the hook makes to the record reach the file.
    OnSave();
    LTool_File::WriteAllText(fullPath, ToJson(prettyPrint), nullptr, {.ownerOnly = IsOwnerOnly()});
    engine::Log::info(fullPath + "   saved");
}

namespace serialize_detail {

bool IsBlank(const std::string& text) noexcept {
    return text.find_first_not_of(kWhiteSpace) == std::string::npos;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(kWhiteSpace);
    // For " ab " first is 1 and last is 2, so the length is 2.
    return text.substr(first, last - first + 1);
}

}  // namespace serialize_detail
}  // namespace lframe
