// LDownload: the download module. Copies one source to one file, or fetches a list of files
// from a common root into a directory, one after the other.
#pragma once

#include <deque>
#include <string>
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

    /// Copies `srcPath` to the file `destPath` (its directories are made; an existing file is
    /// replaced, flushed to disk first). On failure the warning "LoadFileByPath Error srcPath =
    /// {0} destPath = {1}" is logged and nothing is written.
    engine::FrameTask LoadFileByPath(std::string srcPath, std::string destPath);

    /// Fetches each of `fileNames`, strictly in order, from `urlRoot` + '/' + name into `destPath`
    /// + '/' + name. A name may hold sub-directories; in a URL it is percent-encoded piece by
    /// piece ("Level One/take#2.b" is fetched as "Level%20One/take%232.b"). A file that fails is
    /// logged and skipped. A name that would leave `destPath` (absolute, or with a ".." piece) is
    /// refused with a warning and nothing is fetched for it. One worker fetches the names one
    /// after the other over a kept-alive connection; their files are not flushed to disk one by
    /// one (a crash of the app still never leaves one half-written). The messages come on the
    /// main thread, in list order, as the files arrive: several in one frame when they are quick.
    engine::FrameTask LoadFileByPath(std::string urlRoot, std::vector<std::string> fileNames,
                                     std::string destPath);
};

}  // namespace lframe
