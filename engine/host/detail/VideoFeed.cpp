/*
 * Keeps the pictures of drawn video players current, either decoding at once in shown() or leaving
 * a mark that request() turns into an asynchronous request.
 */
#include "engine/host/detail/VideoFeed.h"

#include "engine/media/video/VideoPlayer.h"

namespace engine::detail {

void VideoFeed::shown(VideoPlayer& player) {
    Entry& e = entries_[player.instanceId()];
    if (!e.player) e.player = Ref<VideoPlayer>(&player);
    e.shown = true;
    if (!synchronous || !player.isPrepared()) return;
    const auto& latest = player.texture();
    if (!latest || latest->index != player.frame()) player.decodeFrameNow();
}

void VideoFeed::request() {
    // Players that are gone are dropped first, because the loop dereferences every remaining one.
    std::erase_if(entries_, [](const auto& item) { return !item.second.player; });
    for (auto& [id, e] : entries_) {
        const bool shown = e.shown;
        // Cleared before the pending check, so a mark lasts for one call only.
        e.shown = false;
        if (e.pending && !e.pending->isDone()) continue;
        e.pending.reset();
        VideoPlayer& player = *e.player.get();
        if (synchronous || !shown || !player.isPrepared()) continue;
        const auto& latest = player.texture();
        if (latest && latest->index == player.frame()) continue;
        e.pending = player.requestFrame();
    }
}

}  // namespace engine::detail
