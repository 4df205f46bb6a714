// What an Animator tells about the state a layer plays.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// A stable 32-bit hash of a state, tag or parameter name (CRC-32 of its UTF-8 bytes), as the
/// Animator's state information carries it.
[[nodiscard]] int animatorStringToHash(std::string_view name) noexcept;

/// The state a layer plays (or fades to), as sampled when asked. All zero when there is none.
struct AnimatorStateInfo {
    int shortNameHash = 0;  ///< hash of the state's name ("Run")
    int fullPathHash = 0;   ///< hash of layer name, '.', state name ("Base Layer.Run")
    int tagHash = 0;        ///< hash of the state's tag ("" when it has none)
    /// Rounds played: the integer part counts completed rounds, the fraction the progress in the
    /// current one. It keeps growing past 1 whether or not the clip loops.
    float normalizedTime = 0.0f;
    float length = 0.0f;           ///< seconds of one round (the clip's length; 1 without a clip)
    float speed = 0.0f;            ///< the state's speed
    float speedMultiplier = 0.0f;  ///< its speed parameter's value, 1 without one
    bool loop = false;             ///< the clip loops

    /// True for the state's short name or its full path.
    [[nodiscard]] bool isName(std::string_view name) const noexcept {
        const int h = animatorStringToHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
    /// True when the state's tag is `tag`.
    [[nodiscard]] bool isTag(std::string_view tag) const noexcept {
        return animatorStringToHash(tag) == tagHash;
    }
};

}  // namespace engine
