// The worker's loop over a list of downloads and the results it posts back.
#include "engine/net/FileDownload.h"

#include <atomic>
#include <set>

#include "engine/frame/FrameLoop.h"
#include "engine/net/detail/Transfer.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

struct FileDownload::Shared {
    std::vector<Item> items;
    Options options;
    std::atomic<bool> cancelled{false};
    // Main thread only: the download to deliver to, or null once it has gone.
    FileDownload* owner = nullptr;
};

namespace {

std::unique_ptr<detail::Transfer> transferOf(const FileDownload::Item& item,
                                             const FileDownload::Options& options,
                                             const std::atomic<bool>& cancelled) {
    auto t = std::make_unique<detail::Transfer>();
    t->url = item.url;
    t->timeoutSeconds = options.timeoutSeconds;
    t->maxBodySize = options.maxBodySize;
    t->destination = item.destination;
    t->digest = options.md5;
    // The folders were cleared of leftovers once for the whole list.
    t->fileOptions = {.durable = options.durable, .removeLeftovers = false};
    t->listCancelled = &cancelled;
    return t;
}

FileDownload::Result resultOf(detail::Transfer& t) {
    using Status = FileDownload::Result::Status;
    if (!t.writeError.empty()) return {Status::WriteFailed, std::move(t.writeError), 0, {}};
    if (!t.succeeded) return {Status::Failed, std::move(t.error), 0, {}};
    if (!t.written) return {Status::Empty, {}, 0, {}};
    return {Status::Written, {}, t.received.load(), std::move(t.md5)};
}

}  // namespace

FileDownload::FileDownload(std::vector<Item> items, Options options)
    : shared_(std::make_shared<Shared>()), itemCount_(items.size()) {
    shared_->items = std::move(items);
    shared_->options = options;
}

FileDownload::~FileDownload() {
    shared_->cancelled = true;
    shared_->owner = nullptr;
}

void FileDownload::send() {
    if (shared_->owner != nullptr || isDone()) return;
    if (itemCount_ == 0) {
        complete();
        return;
    }
    auto& engine = FrameLoop::instance();
    shared_->owner = this;
    engine.workers().run([s = shared_, &queue = engine.mainThreadQueue()] {
        // What killed writers left beside these files: once per folder, not once per file.
        std::set<std::filesystem::path> folders;
        for (const Item& item : s->items) folders.insert(item.destination.parent_path());
        for (const auto& folder : folders)
            removeTemporaryLeftovers(folder.empty() ? "." : folder, false);
        std::vector<std::unique_ptr<detail::Transfer>> transfers;
        transfers.reserve(s->items.size());
        for (const Item& item : s->items)
            transfers.push_back(transferOf(item, s->options, s->cancelled));
        // Fetched several at a time; each file goes in place, and its result to the main
        // thread, in list order.
        detail::performInOrder(transfers, s->options.connectionsPerHost, s->cancelled,
                               [&](std::size_t i) {
                                   queue.post([s, result = resultOf(*transfers[i])]() mutable {
                                       if (s->owner != nullptr)
                                           s->owner->receive(std::move(result));
                                   });
                               });
    });
}

void FileDownload::receive(Result result) {
    results_.push_back(std::move(result));
    setProgress(static_cast<float>(results_.size()) / static_cast<float>(itemCount_));
    if (results_.size() == itemCount_) {
        shared_->owner = nullptr;
        complete();
    }
}

}  // namespace engine
