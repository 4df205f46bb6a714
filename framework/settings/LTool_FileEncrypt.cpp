// LTool_FileEncrypt: the scrambled layout, its readers and the folder passes over it.
#include "settings/LTool_FileEncrypt.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "tools/LIOException.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace fs = std::filesystem;
namespace {

// Converts tables between plain text and the scrambled layout, in memory, file to file or over a
// folder. Scramble builds the layout; IsScrambled recognises it by length and marker, and the
// decrypting paths call it before Content strips the header and undoes the XOR. The folder passes
// first list the matching tables, then read and replace them one by one. One symmetric routine,
// _Xor, serves both directions, so writer and readers must agree on where each region starts.
constexpr std::size_t kHeaderSize =
    static_cast<std::size_t>(LTool_FileEncrypt::m_FlagLength + LTool_FileEncrypt::m_RandomByteLen);

std::string AsText(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// The files directly in `fileDir` whose names end with `extension`, exactly as written.
std::vector<fs::path> TablesIn(const std::string& fileDir, const std::string& extension) {
    std::error_code ec;
    fs::directory_iterator it(fileDir, ec);
    if (ec) throw LDirectoryNotFoundException("cannot list " + fileDir, fileDir, ec);
    // Collected in full before a pass rewrites anything, because replacing files while the
    // directory is being iterated could change what the iterator returns.
    std::vector<fs::path> tables;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        // A separate code, so that an entry whose type cannot be read is skipped and not mistaken
        // for a failed listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().filename().string().ends_with(extension))
            tables.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops as if
    // finished; only the code tells the two apart.
    if (ec) throw LIOException("cannot list " + fileDir, fileDir, ec);
    return tables;
}

// The content region of a scrambled file, unscrambled.
std::vector<std::uint8_t> Content(std::span<const std::uint8_t> bytes) {
    // Needs at least kHeaderSize bytes, otherwise the range is invalid; callers check IsScrambled
    // first.
    std::vector<std::uint8_t> content(bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize),
                                      bytes.end());
    LTool_FileEncrypt::XorDecrypt(content, static_cast<std::uint32_t>(content.size()));
    return content;
}

// A folder pass rewrites tables the project keeps: each is replaced whole, so a pass that is
// killed leaves every table either as it was or done, never truncated. Not flushed table by
// table: a pass over thousands would spend its time waiting for the disk.
void ReplaceTable(const fs::path& table, std::span<const std::uint8_t> bytes) {
    const auto written = engine::writeFileAtomically(
        table, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        {.durable = false});
    if (!written) throw LIOException(written.error(), table.generic_string());
}

}  // namespace

void LTool_FileEncrypt::_Xor(std::span<std::uint8_t> Buf, std::uint32_t nSize) noexcept {
    // Capped at the buffer, so an nSize that is too large cannot run past its end.
    const std::size_t count = std::min<std::size_t>(nSize, Buf.size());
    // The key index counts from the start of the span passed in, not of the file: with a 32-byte
    // key, byte 40 of the span uses key byte 8.
    for (std::size_t i = 0; i < count; ++i)
        Buf[i] =
            static_cast<std::uint8_t>(Buf[i] ^ static_cast<std::uint8_t>(s_Key[i % s_Key.size()]));
}

std::vector<std::uint8_t> LTool_FileEncrypt::Scramble(std::string_view text) {
    std::vector<std::uint8_t> buffer(kHeaderSize + text.size());
    std::copy(m_FlagStr.begin(), m_FlagStr.end(), buffer.begin());
    _Xor(std::span(buffer).first(static_cast<std::size_t>(m_FlagLength)),
         static_cast<std::uint32_t>(m_FlagLength));

    std::mt19937 random(std::random_device{}());
    // Drawn as int because the standard distribution is not defined for 8-bit types; each value is
    // narrowed afterwards.
    std::uniform_int_distribution<int> filler(0, 254);
    std::generate_n(buffer.begin() + m_FlagLength, m_RandomByteLen,
                    [&] { return static_cast<std::uint8_t>(filler(random)); });

    // The content is a span of its own so that its key index restarts at 0. Counted from the start
    // of the file, its first byte would take key index 132 % 32 = 4 and Content could not restore
    // it.
    auto content = std::span(buffer).subspan(kHeaderSize);
    std::copy(text.begin(), text.end(), content.begin());
    _Xor(content, static_cast<std::uint32_t>(content.size()));
    return buffer;
}

bool LTool_FileEncrypt::IsScrambled(std::span<const std::uint8_t> bytes) noexcept {
    // Checked first, as the loop below indexes without bounds checks. Exactly kHeaderSize bytes
    // passes and stands for an empty text.
    if (bytes.size() < kHeaderSize) return false;
    for (std::size_t i = 0; i < m_FlagStr.size(); ++i) {
        const auto plain = static_cast<std::uint8_t>(
            bytes[i] ^ static_cast<std::uint8_t>(s_Key[i % s_Key.size()]));
        if (plain != static_cast<std::uint8_t>(m_FlagStr[i])) return false;
    }
    return true;
}

// Removes one layer only: a table scrambled twice comes back still scrambled once.
std::string LTool_FileEncrypt::DecryptByBytes(std::span<const std::uint8_t> bytes) {
    if (!IsScrambled(bytes)) return AsText(bytes);
    return AsText(Content(bytes));
}

// An exception ends the pass at that table: earlier ones stay scrambled, later ones untouched, and
// the finish line is not logged.
void LTool_FileEncrypt::EncryptAllTables(const std::string& fileDir, const std::string& extension) {
    for (const fs::path& table : TablesIn(fileDir, extension)) {
        const std::string text = LTool_File::ReadAllText(table.string());
        ReplaceTable(table, Scramble(text));
    }
    engine::Log::info("EncryptAllTables Finish!");
}

void LTool_FileEncrypt::EncryptTables(const std::string& inFile, const std::string& outFile) {
    if (!LTool_File::Exists(inFile)) return;
    const std::string text = LTool_File::ReadAllText(inFile);
    LTool_File::CreateFile(outFile, Scramble(text));
}

void LTool_FileEncrypt::DecryptTableByPathFunc(const std::string& fileDir,
                                               const std::string& extension) {
    for (const fs::path& table : TablesIn(fileDir, extension)) {
        const LFileInfo file(table);
        const auto bytes = LTool_File::ReadFileBytes(file);
        if (IsScrambled(bytes)) ReplaceTable(table, Content(bytes));
    }
    engine::Log::info("DecryptFile Finish!");
}

std::string LTool_FileEncrypt::DecryptFileByPath(const std::string& path,
                                                 const std::string& extension) {
    // Tested before the extension, so a missing file with the wrong extension gives the empty text
    // without an error.
    if (!LTool_File::Exists(path)) return {};
    if (!LTool_Path::EndsWith_S(path, extension)) {
        engine::Log::error("DecryptFile Path:" + path);
        return {};
    }
    return DecryptByBytes(LTool_File::ReadFileBytes(LFileInfo(path)));
}

}  // namespace lframe
