// UTF-8 to code points and back, the way text reaches the shaper: every malformed byte sequence
// becomes U+FFFD instead of an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The character shown in place of malformed input.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// Decodes UTF-8 text. Malformed input never fails: each maximal ill-formed subsequence (a stray
/// continuation byte, a truncated sequence, an overlong form, a surrogate, a value past U+10FFFF)
/// becomes one U+FFFD, as the Unicode standard recommends and browsers do, and decoding goes on
/// with the next byte. When `offsets` is given it receives, for each decoded code point, the byte
/// offset in `text` where it starts.
///
/// \code
///   std::u32string chars = engine::decodeUtf8("caf\xC3\xA9 \xFF");   // U"café \uFFFD"
/// \endcode
[[nodiscard]] std::u32string decodeUtf8(std::string_view text,
                                        std::vector<std::uint32_t>* offsets = nullptr);

/// Appends the UTF-8 form of `c`; a surrogate or a value past U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t c);

/// Encodes code points as UTF-8 (invalid ones as U+FFFD).
[[nodiscard]] std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
