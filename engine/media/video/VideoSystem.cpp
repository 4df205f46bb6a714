#include "engine/media/video/VideoSystem.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/detail/Lifecycle.h"

namespace engine {

VideoSystem::~VideoSystem() {
    for (auto* p : players_) p->system_ = nullptr;
}

void VideoSystem::add(VideoPlayer& player) {
    players_.push_back(&player);
    player.system_ = this;
}

void VideoSystem::remove(VideoPlayer& player) {
    std::erase(players_, &player);
    player.system_ = nullptr;
}

void VideoSystem::runPhase(FramePhase phase) {
    if (phase != FramePhase::Completions) return;
    const double now = loop_.time().unscaledTime;
    // A copy: an end-reached callback may destroy players or make new ones. Destroyed players'
    // memory lasts until the end of the frame, so the liveness test is safe.
    for (VideoPlayer* player : std::vector<VideoPlayer*>(players_)) {
        if (!player->isAlive()) continue;
        Lifecycle::guarded([player, now] { player->advance(now); });
    }
}

}  // namespace engine
