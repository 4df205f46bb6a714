#include "update/LTool_Zip.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/LFrameExtension_Callbacks.h"
#include "engine/log/Log.h"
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
        throw fs::filesystem_error("Cannot read the file to pack", fileName,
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
    fs::create_directories(targetPath);
    {
        engine::ZipReader input(sourceFile);
        const std::size_t total = input.entryCount();
        for (std::size_t i = 0; i < total; ++i) {
            const std::string name = input.entryName(i);
            if (!name.empty()) {
                const std::string destination = LTool_Path::CombinePath(targetPath, name);
                if (!LTool_Path::IsSafeFileName(name)) {
                    engine::Log::warning("Decompress skipped entry {0}: it leaves {1}", name,
                                         targetPath);
                } else if (name.back() == '/') {
                    fs::create_directories(destination);
                } else {
                    LTool_File::DeleteFile(destination);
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
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out)
        throw fs::filesystem_error("Cannot create the file", fileName,
                                   std::error_code(errno, std::system_category()));
    try {
        char buffer[bufferSize];
        while (std::size_t n = input.read(buffer, sizeof buffer)) {
            out.write(buffer, static_cast<std::streamsize>(n));
            if (!out)
                throw fs::filesystem_error("Cannot write the file", fileName,
                                           std::error_code(errno, std::system_category()));
        }
        out.close();
        if (!out)
            throw fs::filesystem_error("Cannot write the file", fileName,
                                       std::error_code(errno, std::system_category()));
    } catch (...) {
        // A half-written file would pass for a good one later.
        out.close();
        std::error_code ignored;
        fs::remove(fileName, ignored);
        throw;
    }
}

}  // namespace lframe
