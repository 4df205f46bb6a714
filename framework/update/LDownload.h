// LDownload: the download module. Copies one source to one file, or fetches a list of files
// from a common root into a directory, in list order.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/LBase_Module.h"
#include "engine/object/FrameTask.h"

namespace lframe {

/// Fetches files through web requests: HTTP(S) addresses of the asset server, file URLs and
/// paths of the packaged data directory alike. An engine worker fetches and writes every file
/// (engine::FileDownload): the body streams into a temporary file that takes the destination's
/// name once complete, so a file arrives whole or not at all and no frame waits for it. A
/// failure is logged on the main thread and the task ends normally (test for the file afterwards
/// when it matters). The module starts no task itself: run its tasks by awaiting them in a frame
/// task of your own.
///
/// \code
///   auto& download = lframe::LFrame::GetModule<lframe::LDownload>();
///   co_await download.LoadFileByPath(packagedSettings, persistentSettings);
///   co_await download.LoadFileByPath(serverRoot, {"Bundle/ui.b", "Bundle/hero.b"},
///   persistentRoot);
/// \endcode
class LDownload : public LBase_Module {
public:
    /// The pending file names of the list download, in order; empty when idle. Shared by every
    /// list download: the framework runs one at a time.
    std::deque<std::string> downloadUrls;
    /// How many connections a list download opens to one server at most (at least 1).
    long connectionsPerHost = 4;

    /// Copies `srcPath` to the file `destPath` (its directories are made; an existing file is
    /// replaced, flushed to disk first). On failure the warning "LoadFileByPath Error srcPath =
    /// {0} destPath = {1}" is logged and nothing is written.
    engine::FrameTask LoadFileByPath(std::string srcPath, std::string destPath);

    /// Fetches each of `fileNames` from `urlRoot` + '/' + name into `destPath` + '/' + name. A
    /// name may hold sub-directories; in a URL it is percent-encoded piece by piece ("Level
    /// One/take#2.b" is fetched as "Level%20One/take%232.b"). A file that fails is logged and
    /// skipped. A name that would leave `destPath` (absolute, or with a ".." piece) is refused
    /// with a warning and nothing is fetched for it. What the caller sees happens strictly in
    /// list order, one name after the other: each file put in place, its messages logged on the
    /// main thread and the name taken off `downloadUrls`, several in one frame when they are
    /// quick. Underneath, one worker fetches several names at once over up to
    /// `connectionsPerHost` kept-alive connections (HTTP/2 where the server offers it) and takes
    /// each file's MD5 as it streams in (DigestOf); the files are not flushed to disk one by one
    /// (a crash of the app still never leaves one half-written).
    engine::FrameTask LoadFileByPath(std::string urlRoot, std::vector<std::string> fileNames,
                                     std::string destPath);

    /// The MD5 (32 upper-case hex digits) of the file the list download last wrote at `destPath`
    /// (its destination as the list download joined it), taken as its bytes arrived; null for a
    /// path it did not write.
    [[nodiscard]] const std::string* DigestOf(const std::string& destPath) const;

private:
    std::unordered_map<std::string, std::string> mDigests;
};

}  // namespace lframe
