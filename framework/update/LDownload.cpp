#include "update/LDownload.h"

#include <exception>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/net/Url.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"
#include "update/LWebRequest.h"

namespace lframe {

engine::FrameTask LDownload::LoadFileByPath(std::string srcPath, std::string destPath) {
    LWebRequest request(srcPath);
    co_await request;
    if (request.IsValid()) {
        // A file that cannot be written is one failed file, not the end of a list download.
        try {
            LTool_File::CreateFile(destPath, *request.bytes);
        } catch (const std::exception&) {
            engine::Log::exception(std::current_exception());
            engine::Log::warning("LoadFileByPath Error srcPath = {0} destPath = {1}",
                                 engine::redactUrl(srcPath), destPath);
        }
    } else {
        engine::Log::warning("LoadFileByPath Error srcPath = {0} destPath = {1}",
                             engine::redactUrl(srcPath), destPath);
    }
    request.Dispose();
}

engine::FrameTask LDownload::LoadFileByPath(std::string urlRoot, std::vector<std::string> fileNames,
                                            std::string destPath) {
    downloadUrls.insert(downloadUrls.end(), fileNames.begin(), fileNames.end());
    // A name is a file name, not a piece of URL: in an address its blanks, '#', '?' and '%'
    // are escaped. A root that is a plain path takes it as it is.
    const bool urlRootIsAddress = engine::hasUrlScheme(urlRoot);
    while (!downloadUrls.empty()) {
        const std::string name = downloadUrls.front();
        if (LTool_Path::IsSafeFileName(name)) {
            const std::string source = LTool_Path::CombinePath(
                urlRoot, urlRootIsAddress ? engine::encodeUrlPath(name) : name);
            co_await LoadFileByPath(source, LTool_Path::CombinePath(destPath, name));
        } else {
            // The names come from a server: none may choose where outside destPath a file lands.
            engine::Log::warning("LoadFileByPath refused fileName = {0} destPath = {1}", name,
                                 destPath);
        }
        if (!downloadUrls.empty()) downloadUrls.pop_front();
    }
}

}  // namespace lframe
