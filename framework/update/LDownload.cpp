// The download module: every file is fetched and written by an engine worker
// (engine::FileDownload); this module keeps the pending list and says what went wrong, in order.
#include "update/LDownload.h"

#include <exception>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/net/FileDownload.h"
#include "engine/platform/Url.h"
#include "tools/LIOException.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

using Status = engine::FileDownload::Result::Status;

// What the framework says about one file that did not arrive; nothing when it did.
void Report(const engine::FileDownload::Result& result, const std::string& srcPath,
            const std::string& destPath) {
    const std::string shown = engine::redactUrl(srcPath);
    switch (result.status) {
        case Status::Written: return;
        case Status::Empty: engine::Log::error("bytes Error {0}", destPath); return;
        case Status::Failed:
            engine::Log::warning("err = {0} url = {1}", result.error, shown);
            break;
        case Status::WriteFailed:
            // A file that cannot be written is one failed file, not the end of a list download.
            engine::Log::exception(std::make_exception_ptr(LIOException(result.error, destPath)));
            break;
    }
    engine::Log::warning("LoadFileByPath Error srcPath = {0} destPath = {1}", shown, destPath);
}

}  // namespace

engine::FrameTask LDownload::LoadFileByPath(std::string srcPath, std::string destPath) {
    // One file that may matter on its own (the settings, a version file): flushed to disk.
    engine::FileDownload download({{srcPath, destPath}}, {.durable = true});
    download.send();
    co_await download;
    Report(download.result(0), srcPath, destPath);
}

engine::FrameTask LDownload::LoadFileByPath(std::string urlRoot, std::vector<std::string> fileNames,
                                            std::string destPath) {
    downloadUrls.insert(downloadUrls.end(), fileNames.begin(), fileNames.end());
    // A name is a file name, not a piece of URL: in an address its blanks, '#', '?' and '%'
    // are escaped. A root that is a plain path takes it as it is.
    const bool urlRootIsAddress = engine::hasUrlScheme(urlRoot);
    while (!downloadUrls.empty()) {
        // The names pending now go to one worker, which fetches several at once over a few
        // connections and puts each file in place in list order; names added meanwhile make the
        // next batch.
        const std::vector<std::string> names(downloadUrls.begin(), downloadUrls.end());
        std::vector<engine::FileDownload::Item> items;
        std::vector<std::size_t> itemOf(names.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The names come from a server: none may choose where outside destPath a file lands.
            if (!LTool_Path::IsSafeFileName(names[i])) continue;
            itemOf[i] = items.size();
            items.push_back(
                {LTool_Path::CombinePath(
                     urlRoot, urlRootIsAddress ? engine::encodeUrlPath(names[i]) : names[i]),
                 LTool_Path::CombinePath(destPath, names[i])});
        }
        // Files of a list are not flushed one by one: a flush costs more than the whole
        // download of a small file. Each is still replaced whole or not at all.
        engine::FileDownload batch(
            items, {.durable = false, .connectionsPerHost = connectionsPerHost, .md5 = true});
        batch.send();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (itemOf[i] == names.size()) {
                engine::Log::warning("LoadFileByPath refused fileName = {0} destPath = {1}",
                                     names[i], destPath);
            } else {
                while (batch.resultCount() <= itemOf[i]) co_await engine::NextFrame{};
                const auto& item = items[itemOf[i]];
                const auto& result = batch.result(itemOf[i]);
                if (result.status == Status::Written)
                    mDigests.insert_or_assign(item.destination.string(), result.md5);
                else
                    mDigests.erase(item.destination.string());
                Report(result, item.url, item.destination.string());
            }
            if (!downloadUrls.empty()) downloadUrls.pop_front();
        }
    }
}

const std::string* LDownload::DigestOf(const std::string& destPath) const {
    const auto it = mDigests.find(destPath);
    return it != mDigests.end() ? &it->second : nullptr;
}

}  // namespace lframe
