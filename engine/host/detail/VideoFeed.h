// Asking video players for the pictures the scene renderer shows.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/object/Ref.h"

namespace engine {
class VideoPlayer;
class VideoFrameRequest;
}  // namespace engine

namespace engine::detail {

/// Players shown in a frame get one decode request at a time for the picture at their time;
/// a player whose latest picture is the one at its time is not asked again. When `synchronous`
/// (the manual clock), a shown player's picture of the current time is decoded at once instead,
/// before it is drawn, so that what a frame shows does not depend on the workers' speed.
class VideoFeed {
public:
    bool synchronous = false;

    /// `player` is drawn this frame (call before taking its picture).
    void shown(VideoPlayer& player);
    /// Sends the requests for the players shown since the last call.
    void request();

private:
    struct Entry {
        Ref<VideoPlayer> player;
        std::shared_ptr<VideoFrameRequest> pending;
        bool shown = false;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine::detail
