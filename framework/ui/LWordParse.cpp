/*
 * Turns a text holding a word template into the finished label text. A compiled pattern finds the
 * word id and the raw argument string, the game's lookup supplies the word text, and the
 * template's own arguments are formatted into it. The string overload of Parse then formats the
 * caller's arguments and converts line-break marks, while the id overload skips both the pattern
 * and that conversion. The compiled pattern and the lookup are shared by all calls.
 */
#include "ui/LWordParse.h"

#include <charconv>
#include <memory>

// Must be defined before pcre2.h is included: it maps the unsuffixed pcre2 names to the 8-bit
// library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/FrameLife.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/log/Log.h"
#include "tools/LFrameExtension_Text.h"

namespace lframe {
namespace {

// The word table is the game's; the next engine's game hands it in again.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] { LWordParse::WordIdToText = {}; });

struct CodeDeleter {
    void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

// The template pattern, compiled once: every label of every form goes through it.
const pcre2_code& metadataDicArgs() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        // The greedy ".+" backtracks only to the last "}": "#{1*a} #{2}" gives serial "1" and args
        // "a} #{2". The dot does not match a newline.
        static constexpr char kPattern[] = R"(#\{(?<serial>[0-9]+)(\*(?<args>.+))*\})";
        int error = 0;
        PCRE2_SIZE offset = 0;
        return std::unique_ptr<pcre2_code, CodeDeleter>(
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED, 0, &error,
                          &offset, nullptr));
    }();
    return *code;
}

// An empty serial means no match, since the pattern demands at least one digit.
struct TemplateMatch {
    std::string serial;
    std::string args;
};

std::string GroupText(const pcre2_code& code, pcre2_match_data& data, std::string_view subject,
                      const char* name) {
    const int number = pcre2_substring_number_from_name(&code, reinterpret_cast<PCRE2_SPTR>(name));
    if (number < 0) return {};
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(&data);
    const PCRE2_SIZE begin = ovector[2 * number];
    const PCRE2_SIZE end = ovector[2 * number + 1];
    // A group that took no part in the match, such as args in "#{12}", has unset offsets and reads
    // as empty.
    if (begin == PCRE2_UNSET || end == PCRE2_UNSET || end < begin) return {};
    return std::string(subject.substr(begin, end - begin));
}

TemplateMatch FindTemplate(std::string_view instr) {
    const pcre2_code& code = metadataDicArgs();
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(&code, nullptr));
    const int rc = pcre2_match(&code, reinterpret_cast<PCRE2_SPTR>(instr.data()), instr.size(), 0,
                               0, data.get(), nullptr);
    if (rc < 0) return {};
    return {GroupText(code, *data, instr, "serial"), GroupText(code, *data, instr, "args")};
}

// Empty pieces are kept so later arguments hold their positions: "a**b" gives "a", "", "b".
std::vector<std::string> SplitArgs(const std::string& args) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t star = args.find('*'); star != std::string::npos;
         star = args.find('*', start)) {
        pieces.push_back(args.substr(start, star - start));
        start = star + 1;
    }
    pieces.push_back(args.substr(start));
    return pieces;
}

std::string ReplaceLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find("#r"); at != std::string_view::npos;
         at = text.find("#r", start)) {
        out.append(text.substr(start, at - start));
        out.push_back('\n');
        start = at + 2;
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

// False only when no lookup is set, and `text` is then untouched; an empty word text still returns
// true.
bool LWordParse::WordText(int wordId, std::string& text) {
    if (!WordIdToText) {
        engine::Log::info("WordIdToText not set");
        return false;
    }
    text = LFrameExtension::DoFrameFunc(WordIdToText, wordId);
    return true;
}

std::string LWordParse::MatchStr(std::string_view instr) {
    const TemplateMatch match = FindTemplate(instr);
    if (match.serial.empty()) return std::string(instr);
    int wordId = 0;
    const char* end = match.serial.data() + match.serial.size();
    const auto [ptr, ec] = std::from_chars(match.serial.data(), end, wordId);
    // An id such as 99999999999 overflows int and lands here.
    if (ec != std::errc() || ptr != end) return std::string(instr);
    std::string text;
    if (!WordText(wordId, text)) return {};
    // Returned unformatted, so "{0}" survives for the arguments that Parse applies afterwards.
    if (match.args.empty()) return text;
    const std::vector<std::string> pieces = SplitArgs(match.args);
    return LFrameExtension::Format_Ex(text, std::span<const std::string>(pieces));
}

std::string LWordParse::Parse(std::string_view instr, std::span<const std::string> args) {
    // Line breaks are replaced last, so a "#r" inside an argument becomes one too.
    return ReplaceLineBreaks(LFrameExtension::Format_Ex(MatchStr(instr), args));
}

std::string LWordParse::Parse(int wordId, std::span<const std::string> args) {
    std::string text;
    if (!WordText(wordId, text)) return {};
    if (text.empty()) return text;
    return LFrameExtension::Format_Ex(text, args);
}

}  // namespace lframe
