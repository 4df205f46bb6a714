// EAudioUsageType: what a sound is for, which decides where it plays.
#pragma once

namespace lframe {

/// The usage of a sound. UI and Object are plain one-shot sounds on the requesting player; BGM is
/// background music, played looping on the audio module's central player, replacing the music
/// that played there.
enum class EAudioUsageType : int {
    None = -1,  ///< not given: the player's own UsageType is used
    UI = 0,
    BGM = 1,
    Object = 2,
};

}  // namespace lframe
