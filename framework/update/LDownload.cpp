#include "update/LDownload.h"

#include <cctype>
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "update/LWebRequest.h"

namespace lframe {

namespace {

// Until the file and path tools exist: the same contract as their CreateFile and CombinePath.
bool CreateFileWhole(const std::string& destPath, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        engine::Log::error("bytes Error {0}", destPath);
        return false;
    }
    std::string error;
    bool written = engine::writeFileAtomically(
        destPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    if (!written) engine::Log::error("CreateFile Error {0} : {1}", destPath, error);
    return written;
}

std::string Join(const std::string& a, const std::string& b) { return a + "/" + b; }

}  // namespace

engine::FrameTask LDownload::LoadFileByPath(std::string srcPath, std::string destPath) {
    LWebRequest request(srcPath);
    co_await request;
    if (request.IsValid())
        CreateFileWhole(destPath, *request.bytes);
    else
        engine::Log::warning("LoadFileByPath Error srcPath = {0} destPath = {1}", srcPath, destPath);
    request.Dispose();
}

engine::FrameTask LDownload::LoadFileByPath(std::string urlRoot, std::vector<std::string> fileNames,
                                            std::string destPath) {
    downloadUrls.insert(downloadUrls.end(), fileNames.begin(), fileNames.end());
    while (!downloadUrls.empty()) {
        const std::string name = downloadUrls.front();
        if (IsSafeFileName(name)) {
            co_await LoadFileByPath(Join(urlRoot, name), Join(destPath, name));
        } else {
            // The names come from a server: none may choose where outside destPath a file lands.
            engine::Log::warning("LoadFileByPath refused fileName = {0} destPath = {1}", name, destPath);
        }
        if (!downloadUrls.empty()) downloadUrls.erase(downloadUrls.begin());
    }
}

bool LDownload::IsSafeFileName(const std::string& fileName) {
    if (!fileName.empty() && (fileName.front() == '/' || fileName.front() == '\\')) return false;
    // "C:..." is absolute where drive letters exist.
    if (fileName.size() >= 2 && fileName[1] == ':' && std::isalpha(static_cast<unsigned char>(fileName[0])))
        return false;
    std::size_t start = 0;
    while (start <= fileName.size()) {
        std::size_t end = fileName.find_first_of("/\\", start);
        if (end == std::string::npos) end = fileName.size();
        std::string_view piece(fileName.data() + start, end - start);
        if (piece == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace lframe
