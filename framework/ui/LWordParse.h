// LWordParse: texts written as templates that name an entry of the game's word table by number,
// with optional arguments, resolved through a lookup the game supplies.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FrameFunc.h"

namespace lframe {

/// Resolves word templates. A template is "#{" + word id + optionally "*" and arguments separated
/// by "*" + "}": "#{12}" names word 12, "#{12*Anna*3}" names word 12 with the arguments "Anna"
/// and "3". The arguments run to the last "}" of the text. The word texts come from
/// `WordIdToText`, which the game sets once; they are composite formats ("Hello {0}", see
/// LFrameExtension::Format_Ex) and may hold "#r" for a line break.
///
/// Failures: a text without a template, or with a word id that is not a 32-bit integer, comes
/// back unchanged; without `WordIdToText` the info "WordIdToText not set" is logged and the
/// result is the empty text; a word text that does not fit its arguments logs
/// "Format_Ex Error {0}" and is used unformatted.
///
/// \code
///   // word 7 is "Hi {0}#r{1}", word 8 is "Score: {0}"
///   lframe::LWordParse::WordIdToText = [&table](int id) { return table.at(id); };
///   lframe::LWordParse::Parse("#{7*Bo*now}");                 // "Hi Bo\nnow"
///   lframe::LWordParse::Parse("#{8}", std::vector<std::string>{"12"});   // "Score: 12"
///   lframe::LWordParse::Parse(7, std::vector<std::string>{"Bo", "now"}); // "Hi Bo#rnow"
/// \endcode
class LWordParse {
public:
    /// The game's word table: word id to word text. Absent until game code sets it.
    static inline FrameFunc<int, std::string> WordIdToText;

    /// MatchStr(instr) formatted with `args`, every "#r" then replaced by "\n".
    [[nodiscard]] static std::string Parse(std::string_view instr,
                                           std::span<const std::string> args = {});
    /// The word text of `wordId` formatted with `args`; "#r" is left as it is. Without
    /// `WordIdToText`: the info "WordIdToText not set" and the empty text.
    [[nodiscard]] static std::string Parse(int wordId, std::span<const std::string> args = {});
    /// The word text the first template of `instr` names, formatted with the template's own
    /// arguments. The result replaces the whole input: text around the template is not kept.
    [[nodiscard]] static std::string MatchStr(std::string_view instr);

private:
    [[nodiscard]] static bool WordText(int wordId, std::string& text);
};

}  // namespace lframe
