// `lframe fetch`: downloads one file, or a list of files from a common root into a directory,
// through the framework's download module, with a line per file.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "tools/LTool_Path.h"
#include "update/LDownload.h"

namespace {

class TaskHost : public engine::Behaviour {};

engine::FrameTask awaitToEnd(engine::FrameTask task, bool* ended) {
    co_await std::move(task);
    *ended = true;
}

struct FetchOptions {
    std::string source;
    std::string dest;
    std::vector<std::string> names;
    std::string namesFile;
};

/// Destinations the download module reported as failed, taken from its warnings.
class FailureLog {
public:
    FailureLog() {
        id_ = engine::Log::addMessageReceived([this](const engine::LogMessage& m) {
            static const std::string error = "LoadFileByPath Error srcPath = ";
            static const std::string refused = "LoadFileByPath refused fileName = ";
            if (m.type != engine::LogType::Warning) return;
            if (m.text.rfind(error, 0) == 0) {
                auto at = m.text.rfind(" destPath = ");
                if (at != std::string::npos) failed_.insert(m.text.substr(at + 12));
            } else if (m.text.rfind(refused, 0) == 0) {
                auto at = m.text.rfind(" destPath = ");
                if (at != std::string::npos)
                    refused_.insert(m.text.substr(refused.size(), at - refused.size()));
            }
        });
    }
    ~FailureLog() { engine::Log::removeMessageReceived(id_); }
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    [[nodiscard]] bool failed(const std::string& destPath) const {
        return failed_.count(destPath) != 0;
    }
    [[nodiscard]] bool refused(const std::string& name) const { return refused_.count(name) != 0; }

private:
    engine::Log::CallbackId id_;
    std::set<std::string> failed_;
    std::set<std::string> refused_;
};

/// Runs frames (real time, without spinning the processor) until `ended`, calling `perFrame`
/// after each.
template <class PerFrame>
void runFrames(engine::Engine& engine, const bool& ended, PerFrame perFrame) {
    while (!ended) {
        engine.runFrame();
        perFrame();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

/// Which file a path names, so that a file this run did not write (an empty answer writes
/// nothing) is never reported as fetched. Every write replaces the file, giving a new inode.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, st.st_dev, st.st_ino};
}

bool writtenSince(const FileStamp& before, const std::string& path) {
    const FileStamp now = stampOf(path);
    return now.exists && now != before;
}

int fetch(FetchOptions options) {
    if (!options.namesFile.empty()) {
        std::ifstream in(options.namesFile);
        if (!in) {
            std::fprintf(stderr, "fetch: cannot read %s\n", options.namesFile.c_str());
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
        host.startTask(awaitToEnd(download.LoadFileByPath(options.source, options.dest), &ended));
        runFrames(engine, ended, [] {});
        bool ok = !failures.failed(options.dest) && writtenSince(before, options.dest);
        if (ok)
            std::printf("%s  %ju bytes\n", options.dest.c_str(), sizeOf(options.dest));
        else
            std::printf("%s  FAILED\n", options.dest.c_str());
        failed = ok ? 0 : 1;
    } else {
        const std::size_t total = options.names.size();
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
                if (failures.refused(name)) {
                    std::printf("[%zu/%zu] %s  REFUSED (leaves %s)\n", reported + 1, total,
                                name.c_str(), options.dest.c_str());
                    ++failed;
                } else if (failures.failed(dest) || !writtenSince(before[reported], dest)) {
                    std::printf("[%zu/%zu] %s  FAILED\n", reported + 1, total, name.c_str());
                    ++failed;
                } else {
                    std::printf("[%zu/%zu] %s  %ju bytes\n", reported + 1, total, name.c_str(),
                                sizeOf(dest));
                }
                std::fflush(stdout);
            }
        };
        host.startTask(awaitToEnd(
            download.LoadFileByPath(options.source, options.names, options.dest), &ended));
        runFrames(engine, ended, report);
        report();
    }
    engine.shutdown();
    return failed == 0 ? 0 : 1;
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand("fetch",
                                   "Download one file (SOURCE DEST), or files from a root into a "
                                   "directory (ROOT DIR NAME...)");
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
