#include "update/LTool_Zip.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/LFrameExtension_Callbacks.h"
#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "tools/LIOException.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"

namespace lframe {

namespace fs = std::filesystem;

std::string LTool_Zip::EntryName(const std::string& fileName, const std::string& rootPath) {
    // Only the leading root is taken off: a folder deeper down that repeats the root's name
    // keeps its place in the entry name.
    const std::string prefix = LTool_Path::IsDirPath(rootPath) ? rootPath : rootPath + "/";
    if (fileName.compare(0, prefix.size(), prefix) == 0) return fileName.substr(prefix.size());
    // The file tools list full paths; the root may have been given relative or with dots.
    std::error_code ec;
    const fs::path root = fs::absolute(rootPath, ec).lexically_normal();
    const fs::path file = fs::absolute(fileName, ec).lexically_normal();
    return file.lexically_relative(root).generic_string();
}

void LTool_Zip::Compress(const std::string& sourceDirPath, const std::string& targetFile) {
    std::vector<std::string> files;
    LTool_File::GetAllFilesExcept(sourceDirPath, files, {".meta"});
    LTool_File::CreateFilePath(targetFile);
    engine::ZipWriter output(targetFile);
    for (const std::string& file : files) CompressFile(file, output, sourceDirPath);
    output.close();
}

void LTool_Zip::CompressFile(const std::string& fileName, engine::ZipWriter& output,
                             const std::string& rootPath) {
    // The archive reads the bytes when it is finished; a file that cannot be read now fails here,
    // where the caller can tell which one it was.
    if (!std::ifstream(fileName, std::ios::binary))
        throw LIOException("Cannot read the file to pack " + fileName, fileName,
                           std::error_code(errno, std::system_category()));
    output.addFile(EntryName(fileName, rootPath), fileName, std::time(nullptr), compressLevel,
                   bufferSize);
}

engine::FrameTask LTool_Zip::Decompress(std::string sourceFile, std::string targetPath) {
    std::error_code ec;
    if (!fs::exists(sourceFile, ec)) {
        engine::Log::info("sourceFile not found " + sourceFile);
        co_return;
    }
    fs::create_directories(targetPath, ec);
    if (ec) throw LIOException("Cannot create the directory " + targetPath, targetPath, ec);
    // What an earlier unpack that was killed left behind.
    engine::removeTemporaryLeftovers(targetPath, true);
    {
        engine::ZipReader input(sourceFile);
        CheckUnpackedSize(input, sourceFile, targetPath);
        const std::size_t total = input.entryCount();
        for (std::size_t i = 0; i < total; ++i) {
            const std::string name = input.entryName(i);
            if (!name.empty()) {
                const std::string destination = LTool_Path::CombinePath(targetPath, name);
                if (!LTool_Path::IsSafeFileName(name)) {
                    engine::Log::warning("Decompress skipped entry {0}: it leaves {1}", name,
                                         targetPath);
                } else if (name.back() == '/') {
                    fs::create_directories(destination, ec);
                    if (ec)
                        throw LIOException("Cannot create the directory " + destination,
                                           destination, ec);
                } else {
                    LTool_File::CreateFilePath(destination);
                    engine::ZipEntryReader entry = input.openEntry(i);
                    DecompressFile(entry, destination);
                }
            }
            LFrameExtension::DoFrameAction(OnDecompress,
                                           static_cast<float>(i + 1) / static_cast<float>(total));
        }
    }
    co_await engine::NextFrame{};
}

void LTool_Zip::DecompressFile(engine::ZipEntryReader& input, const std::string& fileName) {
    // Not flushed to disk file by file: the rename keeps an app crash from ever showing a
    // half-written file, and thousands of flushes would cost more than the unpack itself.
    engine::AtomicFileWriter out(fileName, {.durable = false, .removeLeftovers = false});
    if (!out.isOpen()) throw LIOException(out.error(), fileName);
    char buffer[bufferSize];
    // An entry that fails to read throws here; the writer then removes its temporary file.
    while (std::size_t n = input.read(buffer, sizeof buffer)) {
        if (!out.write(buffer, n)) throw LIOException(out.error(), fileName);
    }
    if (!out.commit()) throw LIOException(out.error(), fileName);
}

void LTool_Zip::CheckUnpackedSize(const engine::ZipReader& input, const std::string& sourceFile,
                                  const std::string& targetPath) {
    std::error_code ec;
    const fs::space_info space = fs::space(targetPath, ec);
    const std::uint64_t total = input.totalSize();
    if (total > maxUnpackedSize)
        throw engine::ZipError("Decompress refused " + sourceFile + ": it unpacks to " +
                               std::to_string(total) + " bytes, more than the limit of " +
                               std::to_string(maxUnpackedSize));
    if (!ec && total > space.available)
        throw engine::ZipError("Decompress refused " + sourceFile + ": it unpacks to " +
                               std::to_string(total) + " bytes, more than the " +
                               std::to_string(space.available) + " free below " + targetPath);
}

}  // namespace lframe
