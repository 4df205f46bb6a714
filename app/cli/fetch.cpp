// `lframe fetch`: downloads one file, or a list of files from a common root into a directory,
// through the framework's download module, with a line per file.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "Progress.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Url.h"
#include "tools/LTool_Path.h"
#include "update/LDownload.h"

namespace {

// Adds nothing to Behaviour; fetch() attaches one so that it has a component on which to start its
// task.
class TaskHost : public engine::Behaviour {};

// Wraps a task so that a plain loop can see it finish: the flag is set once the awaited task has
// completed. The task is taken by value, so it lives in this coroutine's frame, while ended must
// point to a variable that outlives the coroutine's run.
engine::FrameTask awaitToEnd(engine::FrameTask task, bool* ended) {
    co_await std::move(task);
    *ended = true;
}

// If names is still empty once namesFile has been read, source and dest each mean one file;
// otherwise source is the root of the list and dest a directory.
struct FetchOptions {
    std::string source;
    std::string dest;
    std::vector<std::string> names;
    std::string namesFile;
};

/// What the download module says about the files that did not arrive, gathered so that each is
/// one line: its own warning "LoadFileByPath Error srcPath = {0} destPath = {1}" with the
/// messages that gave the reason ("err = {0} url = {1}") after it, or its "bytes Error {0}" for
/// an empty answer. The console is held back meanwhile (unless --verbose, which shows
/// everything as it comes); any other message is printed as the console would, a warning or an
/// error that no file's line claimed at the end.
class FailureLog {
public:
    FailureLog() : holdsConsole_(!cli::verbose()) {
        if (holdsConsole_) engine::Log::setConsoleEnabled(false);
        id_ = engine::Log::addMessageReceived([this](const engine::LogMessage& m) { take(m); });
    }
    ~FailureLog() {
        engine::Log::removeMessageReceived(id_);
        for (const Held& held : pending_) show(held.type, held.text);
        if (holdsConsole_) engine::Log::setConsoleEnabled(true);
    }
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    [[nodiscard]] bool failed(const std::string& destPath) const {
        return failed_.count(destPath) != 0;
    }
    /// The module's own line for the file, and why; empty when it said nothing about it.
    [[nodiscard]] std::string reason(const std::string& destPath) const {
        const auto found = failed_.find(destPath);
        return found == failed_.end() ? std::string() : found->second;
    }
    [[nodiscard]] bool refused(const std::string& name) const { return refused_.count(name) != 0; }

private:
    void take(const engine::LogMessage& m) {
        static const std::string error = "LoadFileByPath Error srcPath = ";
        static const std::string refused = "LoadFileByPath refused fileName = ";
        static const std::string empty = "bytes Error ";
        const std::string text = engine::StackTrace::withoutFrames(m.text);
        if (m.type == engine::LogType::Warning && text.starts_with(error)) {
            const auto at = text.rfind(" destPath = ");
            std::string why;
            for (const Held& held : pending_) why += (why.empty() ? "" : "; ") + held.text;
            if (at != std::string::npos)
                failed_[text.substr(at + 12)] = text + (why.empty() ? "" : " (" + why + ")");
            pending_.clear();
        } else if (m.type == engine::LogType::Error && text.starts_with(empty)) {
            failed_[text.substr(empty.size())] = text;  // an empty answer: nothing follows it
        } else if (m.type == engine::LogType::Warning && text.starts_with(refused)) {
            const auto at = text.rfind(" destPath = ");
            if (at != std::string::npos)
                refused_.insert(text.substr(refused.size(), at - refused.size()));
        } else if (m.type == engine::LogType::Log || m.type == engine::LogType::Assert) {
            show(m.type, text);
        } else {
            // A reason comes before the module's line for the file it belongs to.
            pending_.push_back({m.type, text});
        }
    }

    void show(engine::LogType type, const std::string& text) const {
        if (!holdsConsole_ || (type == engine::LogType::Log && cli::quiet())) return;
        const cli::ProgressPause pause;
        std::fprintf(stderr, "[%s] %s\n", std::string(engine::toString(type)).c_str(),
                     text.c_str());
    }

    struct Held {
        engine::LogType type;
        std::string text;
    };
    bool holdsConsole_;
    engine::Log::CallbackId id_;
    std::map<std::string, std::string> failed_;
    std::set<std::string> refused_;
    std::vector<Held> pending_;
};

/// Runs frames (real time, without spinning the processor) until `ended`, calling `perFrame`
/// after each.
template <class PerFrame>
void runFrames(engine::Engine& engine, const bool& ended, PerFrame perFrame) {
    // The task sets ended while a frame runs. perFrame therefore also runs after the final frame,
    // with ended already true, and the second test skips the sleep that would follow it. If ended
    // is true on entry, perFrame is not called.
    while (!ended) {
        engine.runFrame();
        perFrame();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Gives 0 on failure; file_size itself would return the largest uintmax_t value, which would print
// as a huge size.
std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

/// Which file a path names, so that a file this run did not write (an empty answer writes
/// nothing) is never reported as fetched. Every write replaces the file, giving a new inode.
struct FileStamp {
    // The default value stands for "no regular file here". Device and inode are compared together
    // because inode numbers are unique only within one file system.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    // A directory, a device or a missing path gives the default stamp, so none of them can count
    // as a fetched file.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, st.st_dev, st.st_ino};
}

// True if the file is new or was replaced: inode 50 before and 51 now counts as written, 50 both
// times does not. A file that has disappeared is not written either.
bool writtenSince(const FileStamp& before, const std::string& path) {
    const FileStamp now = stampOf(path);
    return now.exists && now != before;
}

namespace fs = std::filesystem;

/// How much of `destination` has arrived: the size of the temporary file the download writes
/// beside it (".<name>.lftmp.<16 hex digits>") until it takes the name; 0 before.
std::uintmax_t bytesArriving(const fs::path& destination) {
    const std::string prefix = "." + destination.filename().string() + ".lftmp.";
    std::uintmax_t bytes = 0;
    std::error_code ec;
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            bytes = std::max(bytes, it->file_size(ec));
    return bytes;
}

/// The size of what a source will give where it is known before the download: a file.
std::uintmax_t knownSize(const std::string& source) {
    std::string path = source;
    if (path.rfind("file://", 0) == 0)
        path = path.substr(7);
    else if (engine::hasUrlScheme(path))
        return 0;
    return sizeOf(path);
}

/// Redraws the progress at most ten times a second: looking at the folder costs more than a frame.
class ArrivalWatch {
public:
    bool due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(100)) return false;
        last_ = now;
        return true;
    }

private:
    std::chrono::steady_clock::time_point last_{};
};

std::string whyNot(const FailureLog& failures, const std::string& destPath) {
    const std::string reason = failures.reason(destPath);
    return reason.empty() ? "nothing was written" : reason;
}

int fetch(FetchOptions options) {
    if (!options.namesFile.empty()) {
        std::ifstream in(options.namesFile);
        if (!in) {
            cli::fail("fetch", "cannot read the list of names " + options.namesFile);
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) options.names.push_back(line);
        }
    }
    engine::Engine engine;
    FailureLog failures;
    auto object = engine::SceneObject::create("LDownload");
    auto& download = *object->addComponent<lframe::LDownload>();
    auto& host = *object->addComponent<TaskHost>();
    bool ended = false;
    int failed = 0;

    if (options.names.empty()) {
        const FileStamp before = stampOf(options.dest);
        cli::Progress progress("fetch " + fs::path(options.dest).filename().string(),
                               cli::Progress::Unit::Bytes);
        const std::uintmax_t total = knownSize(options.source);
        ArrivalWatch watch;
        host.startTask(awaitToEnd(download.LoadFileByPath(options.source, options.dest), &ended));
        runFrames(engine, ended, [&] {
            if (progress.drawn() && watch.due())
                progress.update(bytesArriving(options.dest), total);
        });
        progress.clear();
        bool ok = !failures.failed(options.dest) && writtenSince(before, options.dest);
        if (ok)
            cli::status(options.dest + "  " + std::to_string(sizeOf(options.dest)) + " bytes");
        else
            cli::fail("fetch", options.dest + "  FAILED: " + whyNot(failures, options.dest));
        failed = ok ? 0 : 1;
    } else {
        // The root is joined to each name with '/'; one of its own would make "//" addresses.
        while (options.source.size() > 1 && options.source.back() == '/' &&
               !options.source.ends_with("://"))
            options.source.pop_back();
        const std::size_t total = options.names.size();
        cli::Progress progress("fetch", cli::Progress::Unit::Items);
        ArrivalWatch watch;
        std::vector<FileStamp> before;
        for (const std::string& name : options.names)
            before.push_back(stampOf(lframe::LTool_Path::CombinePath(options.dest, name)));
        std::size_t reported = 0;
        auto report = [&] {
            // Names leave the pending list as they are done.
            const std::size_t done =
                ended ? total : total - std::min(total, download.downloadUrls.size());
            for (; reported < done; ++reported) {
                const std::string& name = options.names[reported];
                const std::string dest = lframe::LTool_Path::CombinePath(options.dest, name);
                const std::string counter =
                    "[" + std::to_string(reported + 1) + "/" + std::to_string(total) + "] ";
                if (failures.refused(name)) {
                    cli::fail("fetch", counter + name + "  REFUSED (leaves " + options.dest + ")");
                    ++failed;
                } else if (failures.failed(dest) || !writtenSince(before[reported], dest)) {
                    cli::fail("fetch", counter + name + "  FAILED: " + whyNot(failures, dest));
                    ++failed;
                } else {
                    cli::status(counter + name + "  " + std::to_string(sizeOf(dest)) + " bytes");
                }
            }
            if (reported < total && progress.drawn() && watch.due()) {
                const std::string& name = options.names[reported];
                const std::uintmax_t arriving =
                    bytesArriving(lframe::LTool_Path::CombinePath(options.dest, name));
                progress.update(reported, total,
                                name + (arriving > 0 ? "  " + cli::sizeText(arriving) : ""));
            }
        };
        host.startTask(awaitToEnd(
            download.LoadFileByPath(options.source, options.names, options.dest), &ended));
        runFrames(engine, ended, report);
        report();
        progress.clear();
    }
    engine.shutdown();
    return failed == 0 ? 0 : 1;
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand("fetch",
                                   "Download one file (SOURCE DEST), or files from a root into a "
                                   "directory (ROOT DIR NAME...)");
    // Shared with the callback because parsing fills the options after this installer has
    // returned.
    auto options = std::make_shared<FetchOptions>();
    cmd->add_option("source", options->source,
                    "http(s) or file URL, or a file path; the root of a list")
        ->required();
    cmd->add_option("dest", options->dest, "File to write; the directory of a list")->required();
    cmd->add_option("names", options->names, "File names below the root, fetched in order");
    cmd->add_option("--names-from", options->namesFile,
                    "Read the file names from this file, one per line");
    cmd->callback([options] { cli::exitCode() = fetch(*options); });
});

}  // namespace
