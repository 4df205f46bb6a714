#include "update/LTool_Zip.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/FrameLife.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/Engine.h"
#include "engine/data/ZipExtraction.h"
#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "tools/LIOException.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

// The progress callback and the size limit are the game's; the next engine's game sets them again.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] {
    LTool_Zip::OnDecompress = {};
    LTool_Zip::maxUnpackedSize = LTool_Zip::kDefaultMaxUnpackedSize;
});

}  // namespace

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

void LTool_Zip::Compress(const std::string& sourceDirPath, const std::string& targetFile,
                         const FrameAction<float>& onProgress) {
    std::vector<std::string> files;
    LTool_File::GetAllFilesExcept(sourceDirPath, files, {".meta"});
    LTool_File::CreateFilePath(targetFile);
    engine::ZipWriter output(targetFile);
    // The files are listed with full paths: a root made full once names every entry by its
    // leading text, with no path arithmetic per file.
    std::error_code ec;
    std::string root = fs::absolute(sourceDirPath, ec).generic_string();
    if (ec || root.empty()) root = sourceDirPath;
    for (const std::string& file : files) CompressFile(file, output, root);
    if (!onProgress) {
        output.close();
        return;
    }
    output.close([&onProgress](double done) {
        LFrameExtension::DoFrameAction(onProgress, static_cast<float>(done));
    });
}

void LTool_Zip::CompressFile(const std::string& fileName, engine::ZipWriter& output,
                             const std::string& rootPath) {
    // The archive reads the bytes when it is finished; a file that cannot be read now fails here,
    // where the caller can tell which one it was. Asked without opening it: it is opened once,
    // when its bytes are read.
    if (::access(fileName.c_str(), R_OK) != 0)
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
    auto& workers = engine::Engine::instance().workers();
    // What an earlier unpack that was killed left behind; a file a live writer holds stays.
    workers.run([targetPath] { engine::removeTemporaryLeftovers(targetPath, true); });
    // The workers open, check and write; this task only reports, in archive order, once a frame.
    engine::ZipExtraction unpack(
        sourceFile, targetPath,
        {.maxTotalSize = maxUnpackedSize, .accepts = &LTool_Path::IsSafeFileName});
    unpack.start(workers);
    std::size_t reported = 0;
    for (;;) {
        // Looked at from the next frame on, when the host's workers have had their time between
        // frames: a look in this frame would race them, and runs would not repeat.
        co_await engine::NextFrame{};
        const bool finished = unpack.isFinished();  // before the outcomes, which it then covers
        const std::size_t total = unpack.entryCount();
        for (; reported < total; ++reported) {
            const auto outcome = unpack.outcome(reported);
            if (outcome == engine::ZipExtraction::Outcome::Pending) break;
            if (outcome == engine::ZipExtraction::Outcome::Skipped)
                engine::Log::warning("Decompress skipped entry {0}: it leaves {1}",
                                     unpack.entryName(reported), targetPath);
            LFrameExtension::DoFrameAction(
                OnDecompress, static_cast<float>(reported + 1) / static_cast<float>(total));
        }
        if (finished) break;
    }
    if (const engine::Result<void> done = unpack.result(); !done) {
        if (const auto file = unpack.failedFile(); !file.empty())
            throw LIOException(done.error(), file.generic_string());
        throw engine::ZipError(done.error());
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

}  // namespace lframe
