// The engine's video players, moved on once per frame.
#pragma once

#include <vector>

#include "engine/frame/EngineSystem.h"

namespace engine {

class FrameLoop;
class VideoPlayer;

/// One per engine (MediaSystems::current().video()). At the end of the Completions phase, after
/// the background completions (so a prepare that finished is already in), every playing player's
/// time moves on to this frame's unscaled engine time and loop points and ends are raised, in the
/// order the players were created.
class VideoSystem final : public EngineSystem {
public:
    /// Made by MediaSystems for `loop`.
    explicit VideoSystem(FrameLoop& loop) : loop_(loop) {}
    ~VideoSystem() override;
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    /// Every live player, in creation order, whatever its state.
    [[nodiscard]] const std::vector<VideoPlayer*>& players() const noexcept { return players_; }

    /// Completions: moves the playing players on.
    void runPhase(FramePhase phase) override;

private:
    friend class VideoPlayer;
    void add(VideoPlayer& player);
    void remove(VideoPlayer& player);

    FrameLoop& loop_;
    std::vector<VideoPlayer*> players_;
};

}  // namespace engine
