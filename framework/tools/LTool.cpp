// MD5 digests of texts and streams, safe division, argument maps and HTML colours.
#include "tools/LTool.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/data/Md5.h"
#include "engine/log/Log.h"

namespace lframe {
namespace {

// Room a joining builder starts with, and the most it may keep between calls: one oversized join
// must not pin its memory for the thread's life. A longer join is still returned whole.
constexpr std::size_t kBuilderCapacity = 1024;
constexpr std::size_t kBuilderLimit = 4096;

void addPair(std::map<std::string, std::string>& map, std::string_view entry, char key) {
    const auto split = entry.find(key);
    if (split == std::string_view::npos || entry.find(key, split + 1) != std::string_view::npos)
        return;
    const auto name = entry.substr(0, split);
    const auto value = entry.substr(split + 1);
    if (name.empty() || value.empty()) return;
    map.try_emplace(std::string(name), value);
}

template <class T>
T divide(T a, T b) {
    if (b == T(0)) {
        engine::Log::warning("DIVIDE b is 0");
        return T(0);
    }
    return a / b;
}

}  // namespace

std::string& LTool::Builder() {
    thread_local std::string builder = [] {
        std::string s;
        s.reserve(kBuilderCapacity);
        return s;
    }();
    return builder;
}

bool& LTool::BuilderInUse() noexcept {
    thread_local bool inUse = false;
    return inUse;
}

void LTool::ReleaseBuilder(std::string& builder) noexcept {
    if (builder.capacity() > kBuilderLimit) {
        builder.clear();
        builder.shrink_to_fit();
        try {
            builder.reserve(kBuilderCapacity);
        } catch (...) {
            // Without room it simply grows again on the next join.
        }
    }
}

std::string LTool::StringToMD5Hash32(std::string_view inputString) {
    engine::Md5 md5;
    md5.update(inputString.data(), inputString.size());
    return md5.hexDigest();
}

std::string LTool::FileStreamToMD5Hash32(std::istream& fileStream) {
    engine::Md5 md5;
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<char> buffer(kChunk);
    while (fileStream) {
        fileStream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        md5.update(buffer.data(), static_cast<std::size_t>(fileStream.gcount()));
    }
    if (fileStream.bad() || !fileStream.eof())
        throw LStreamReadException("MD5: the stream failed before its end");
    return md5.hexDigest();
}

bool LTool::IsAllEqualInt(int equalTarget, std::span<const int> values) noexcept {
    return std::all_of(values.begin(), values.end(), [&](int v) { return v == equalTarget; });
}

bool LTool::IsAllEqualLong(std::int64_t equalTarget,
                           std::span<const std::int64_t> values) noexcept {
    return std::all_of(values.begin(), values.end(),
                       [&](std::int64_t v) { return v == equalTarget; });
}

float LTool::DIVIDE(float a, float b) {
    return divide(a, b);
}
double LTool::DIVIDE(double a, double b) {
    return divide(a, b);
}

std::map<std::string, std::string> LTool::GetSplitDic(std::span<const std::string> args,
                                                      char argSplitKey) {
    std::map<std::string, std::string> map;
    for (const auto& entry : args) addPair(map, entry, argSplitKey);
    return map;
}

std::map<std::string, std::string> LTool::GetSplitDic(std::span<const char* const> args,
                                                      char argSplitKey) {
    std::map<std::string, std::string> map;
    for (const char* entry : args) {
        if (entry != nullptr) addPair(map, entry, argSplitKey);
    }
    return map;
}

engine::Color LTool::HtmlToColor(std::string_view htmlColor) {
    engine::Color color;
    if (!engine::parseHtmlColor(htmlColor, color)) engine::Log::warning("HtmlToColor Error");
    return color;
}

}  // namespace lframe
