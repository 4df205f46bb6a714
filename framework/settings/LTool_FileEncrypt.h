// LTool_FileEncrypt: scrambling data tables so that they do not read as plain text in the app
// package, and reading scrambled and plain tables alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/LEncryptKeys.h"

namespace lframe {

/// Table scrambling. A scrambled file is laid out as
///
///   | 32 bytes: the marker text, each byte XOR the key byte of its index |
///   | 100 filler bytes, random 0-254, ignored                            |
///   | the table's UTF-8 text (no byte-order mark), byte i XOR key[i % 32] |
///
/// so it is 132 bytes longer than its text. Readers take scrambled and plain files alike; a file
/// shorter than 132 bytes cannot be a scrambled one and is read as plain text. The key and the
/// marker are build settings (settings/LEncryptKeys.h).
///
/// \code
///   lframe::LTool_FileEncrypt::EncryptAllTables(tablesDir, ".json");   // in place, before packing
///   std::string text = lframe::LTool_FileEncrypt::DecryptFileByPath(tablesDir + "/item.json",
///   ".json");
/// \endcode
class LTool_FileEncrypt {
public:
    /// The key: the bytes of the key text.
    static constexpr std::string_view s_Key = encrypt_keys::kTableKey;
    static constexpr int s_KeySize = static_cast<int>(s_Key.size());
    /// The marker text a scrambled file starts with (scrambled with the key).
    static constexpr std::string_view m_FlagStr = encrypt_keys::kTableMarker;
    static constexpr int m_FlagLength = static_cast<int>(m_FlagStr.size());
    static constexpr int m_RandomByteLen = 100;

    /// Scrambles in place every file directly in `fileDir` (not below) whose name ends with
    /// `extension` (case-sensitive), then logs "EncryptAllTables Finish!". A file already
    /// scrambled is scrambled once more. Each file is replaced whole (engine::AtomicFileWriter),
    /// so an interrupted pass leaves no table truncated.
    static void EncryptAllTables(const std::string& fileDir, const std::string& extension);
    /// Scrambles the text of `inFile` into `outFile`, making its folder; nothing when `inFile` is
    /// missing.
    static void EncryptTables(const std::string& inFile, const std::string& outFile);
    /// Turns every scrambled file directly in `fileDir` whose name ends with `extension`
    /// (case-sensitive) back into its text, in place, each replaced whole; plain files stay as
    /// they are. Then logs "DecryptFile Finish!".
    static void DecryptTableByPathFunc(const std::string& fileDir, const std::string& extension);
    /// The text of the file, unscrambled when it is scrambled. The empty text for a missing file;
    /// for a name not ending with `extension` (any letter case) the error "DecryptFile Path:"
    /// followed by the path, and the empty text.
    [[nodiscard]] static std::string DecryptFileByPath(const std::string& path,
                                                       const std::string& extension);
    /// The text of a file's bytes, unscrambled when they are scrambled.
    [[nodiscard]] static std::string DecryptByBytes(std::span<const std::uint8_t> bytes);

    /// Both apply the key to the first `nSize` bytes of `Buf` (at most all of them), in place;
    /// applying it twice gives the bytes back.
    static void XorEncrypt(std::span<std::uint8_t> Buf, std::uint32_t nSize) noexcept {
        _Xor(Buf, nSize);
    }
    static void XorDecrypt(std::span<std::uint8_t> Buf, std::uint32_t nSize) noexcept {
        _Xor(Buf, nSize);
    }

    /// The scrambled layout of `text` (its UTF-8 bytes), with fresh filler.
    [[nodiscard]] static std::vector<std::uint8_t> Scramble(std::string_view text);
    /// Whether `bytes` carry the marker and are long enough to be a scrambled file.
    [[nodiscard]] static bool IsScrambled(std::span<const std::uint8_t> bytes) noexcept;

private:
    static void _Xor(std::span<std::uint8_t> Buf, std::uint32_t nSize) noexcept;
};

}  // namespace lframe
