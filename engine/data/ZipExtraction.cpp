// The unpack's jobs: one opens and plans, then it and a few more write the files.
#include "engine/data/ZipExtraction.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/data/ZipArchive.h"
#include "engine/frame/WorkerPool.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

struct ZipExtraction::State {
    std::filesystem::path archive;
    std::filesystem::path target;
    Options options;

    std::atomic<bool> cancelled{false};
    std::atomic<int> running{0};  // jobs that have not ended
    std::atomic<bool> started{false};

    // Written by the planning job before `planned` is set, read-only afterwards.
    std::unique_ptr<ZipReader> reader;
    std::vector<std::string> names;
    std::vector<std::size_t> files;        // entries to write, in archive order
    std::vector<std::uint64_t> fileSizes;  // their declared sizes
    std::unique_ptr<std::atomic<Outcome>[]> outcomes;
    std::atomic<bool> planned{false};

    std::atomic<std::size_t> nextFile{0};

    // The archive's pages are let go behind the written files, in batches (each is a system
    // call that every thread of the app feels).
    std::mutex releaseMutex;
    std::size_t writtenUpTo = 0;   // files[0, writtenUpTo) are all written
    std::size_t releasedUpTo = 0;  // and files[0, releasedUpTo) no longer mapped
    std::uint64_t unreleased = 0;  // bytes of the files between the two

    mutable std::mutex failureMutex;
    std::string failure;  // the first failure's reason; empty while there is none
    std::filesystem::path failedFile;

    // Called from the catch block of a job: the failure in flight becomes the unpack's, when it
    // is the first.
    void failWithCurrent() {
        std::string reason;
        std::filesystem::path file;
        try {
            throw;
        } catch (const ZipWriteError& e) {
            reason = e.what();
            file = e.path();
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
            reason = "Decompress of " + archive.generic_string() + " failed";
        }
        if (reason.empty()) reason = "Decompress of " + archive.generic_string() + " failed";
        {
            std::lock_guard lock(failureMutex);
            if (failure.empty()) {
                failure = std::move(reason);
                failedFile = std::move(file);
            }
        }
        cancelled = true;
    }
};

namespace {

using State = ZipExtraction::State;
using Outcome = ZipExtraction::Outcome;

void checkSize(const State& s, const ZipReader& reader) {
    const std::uint64_t total = reader.totalSize();
    const std::string archive = s.archive.generic_string();
    if (total > s.options.maxTotalSize)
        throw ZipError("Decompress refused " + archive + ": it unpacks to " +
                       std::to_string(total) + " bytes, more than the limit of " +
                       std::to_string(s.options.maxTotalSize));
    std::error_code ec;
    const auto space = std::filesystem::space(s.target, ec);
    if (!ec && total > space.available)
        throw ZipError("Decompress refused " + archive + ": it unpacks to " +
                       std::to_string(total) + " bytes, more than the " +
                       std::to_string(space.available) + " free below " +
                       s.target.generic_string());
}

// Opens the archive, checks it, decides what each entry becomes and makes the directories of
// directory entries. Runs before any file is written.
void plan(State& s) {
    s.reader = std::make_unique<ZipReader>(s.archive);
    checkSize(s, *s.reader);
    const std::size_t count = s.reader->entryCount();
    s.names.resize(count);
    s.outcomes = std::make_unique<std::atomic<Outcome>[]>(count);
    for (std::size_t i = 0; i < count; ++i) {
        s.names[i] = s.reader->entryName(i);
        const std::string& name = s.names[i];
        Outcome outcome = Outcome::Pending;
        if (name.empty()) {
            outcome = Outcome::Nameless;
        } else if (s.options.accepts && !s.options.accepts(name)) {
            outcome = Outcome::Skipped;
        } else if (name.back() == '/') {
            std::error_code ec;
            std::filesystem::create_directories(s.target / name, ec);
            if (ec)
                throw ZipWriteError("Cannot create the directory " +
                                        (s.target / name).generic_string() + ": " + ec.message(),
                                    s.target / name);
            outcome = Outcome::Directory;
        } else {
            s.files.push_back(i);
            s.fileSizes.push_back(s.reader->entrySize(i));
        }
        s.outcomes[i].store(outcome, std::memory_order_relaxed);
    }
    s.planned.store(true, std::memory_order_release);
}

void writeEntry(const State& s, ZipReader& reader, std::size_t index, std::vector<char>& buffer) {
    const std::filesystem::path destination = s.target / s.names[index];
    ZipEntryReader entry = reader.openEntry(index);
    // Not flushed file by file: the rename already keeps a crash from leaving a half-written
    // file, and thousands of flushes would cost more than the unpack itself.
    AtomicFileWriter out(destination, {.durable = false, .removeLeftovers = false});
    if (!out.isOpen()) throw ZipWriteError(out.error(), destination);
    while (std::size_t n = entry.read(buffer.data(), buffer.size())) {
        if (s.cancelled.load(std::memory_order_relaxed)) return;  // the writer removes its file
        if (!out.write(buffer.data(), n)) throw ZipWriteError(out.error(), destination);
    }
    if (!out.commit()) throw ZipWriteError(out.error(), destination);
}

constexpr std::uint64_t kReleaseBatch = std::uint64_t{8} << 20;

// Advances past the files written in a row from the start and, once they add up to a batch (or
// they are all written), lets go of their pages.
void releaseWritten(State& s) {
    std::lock_guard lock(s.releaseMutex);
    while (s.writtenUpTo < s.files.size() &&
           s.outcomes[s.files[s.writtenUpTo]].load(std::memory_order_acquire) == Outcome::Written)
        s.unreleased += s.fileSizes[s.writtenUpTo++];
    if (s.writtenUpTo == s.releasedUpTo) return;
    if (s.unreleased < kReleaseBatch && s.writtenUpTo < s.files.size()) return;
    s.reader->releaseEntries(s.files[s.releasedUpTo], s.files[s.writtenUpTo - 1] + 1);
    s.releasedUpTo = s.writtenUpTo;
    s.unreleased = 0;
}

void writeFiles(State& s, ZipReader& reader) {
    std::vector<char> buffer(std::max<std::size_t>(s.options.bufferSize, 4096));
    while (!s.cancelled.load(std::memory_order_relaxed)) {
        const std::size_t k = s.nextFile.fetch_add(1, std::memory_order_relaxed);
        if (k >= s.files.size()) return;
        const std::size_t index = s.files[k];
        writeEntry(s, reader, index, buffer);
        if (s.cancelled.load(std::memory_order_relaxed)) return;
        s.outcomes[index].store(Outcome::Written, std::memory_order_release);
        releaseWritten(s);
    }
}

// Runs `work` as one of the unpack's jobs: its failure is the unpack's, its end is counted.
template <class Work>
void runJob(State& s, Work&& work) {
    try {
        work();
    } catch (...) {
        s.failWithCurrent();
    }
    s.running.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace

ZipExtraction::ZipExtraction(std::filesystem::path archive, std::filesystem::path target,
                             Options options)
    : state_(std::make_shared<State>()) {
    state_->archive = std::move(archive);
    state_->target = std::move(target);
    state_->options = std::move(options);
}

ZipExtraction::~ZipExtraction() {
    state_->cancelled = true;
}

void ZipExtraction::start(WorkerPool& workers) {
    if (state_->started.exchange(true)) return;
    // One thread stays free for the rest of the app's background work (requests, bundles).
    const std::size_t parallel = std::max<std::size_t>(1, workers.size() - 1);
    state_->running = 1;
    workers.run([s = state_, &workers, parallel] {
        runJob(*s, [&] {
            plan(*s);
            // More hands once there is more than one file to write; the planner is one of them.
            const std::size_t helpers =
                std::min(parallel, s->files.size()) - (s->files.empty() ? 0 : 1);
            for (std::size_t i = 0; i < helpers; ++i) {
                s->running.fetch_add(1, std::memory_order_acq_rel);
                workers.run([s] {
                    runJob(*s, [&] {
                        auto reader = s->reader->reopen();
                        writeFiles(*s, *reader);
                    });
                });
            }
            writeFiles(*s, *s->reader);
        });
    });
}

bool ZipExtraction::isPlanned() const noexcept {
    return state_->planned.load(std::memory_order_acquire);
}

std::size_t ZipExtraction::entryCount() const noexcept {
    return isPlanned() ? state_->names.size() : 0;
}

const std::string& ZipExtraction::entryName(std::size_t index) const {
    return state_->names.at(index);
}

ZipExtraction::Outcome ZipExtraction::outcome(std::size_t index) const noexcept {
    if (!isPlanned() || index >= state_->names.size()) return Outcome::Pending;
    return state_->outcomes[index].load(std::memory_order_acquire);
}

bool ZipExtraction::isFinished() const noexcept {
    return state_->started.load() && state_->running.load(std::memory_order_acquire) == 0;
}

Result<void> ZipExtraction::result() const {
    std::lock_guard lock(state_->failureMutex);
    if (state_->failure.empty()) return {};
    return Failure{state_->failure};
}

std::filesystem::path ZipExtraction::failedFile() const {
    std::lock_guard lock(state_->failureMutex);
    return state_->failedFile;
}

}  // namespace engine
