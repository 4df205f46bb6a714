// Saving of JSON records, and the text-file helpers the store reads and writes them with.
#include "settings/LBase_Serialize.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace lframe {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

}  // namespace

std::string LBase_Serialize::FilePath() const { return {}; }

void LBase_Serialize::OnLoad() {}

void LBase_Serialize::OnSave() {}

void LBase_Serialize::Save(bool prettyPrint) { Save(FilePath(), prettyPrint); }

void LBase_Serialize::Save(const std::string& fullPath, bool prettyPrint) {
    if (fullPath.empty()) return;
    OnSave();
    if (serialize_detail::WriteAllText(fullPath, ToJson(prettyPrint))) engine::Log::info(fullPath + "   saved");
}

namespace serialize_detail {

std::string ReadAllText(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

bool WriteAllText(const std::string& path, const std::string& text) {
    std::string bytes(kByteOrderMark);
    bytes += text;
    std::string error;
    if (engine::writeFileAtomically(path, bytes, &error)) return true;
    engine::Log::error("WriteAllText failed {0}", error);
    return false;
}

bool IsBlank(const std::string& text) noexcept { return text.find_first_not_of(kWhiteSpace) == std::string::npos; }

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace serialize_detail
}  // namespace lframe
