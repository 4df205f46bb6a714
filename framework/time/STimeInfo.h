// STimeInfo: one frame's elapsed time as raw seconds and the scale applied to them.
#pragma once

namespace lframe {

/// A value record handed to every module's tick. `ElapseSecond()` is the scaled elapsed time a
/// module's logic should use; `_ElapseSecond` is the raw frame time it came from.
///
/// A default record is all zero, so it reads 0 elapsed seconds whatever its raw value until
/// someone sets a scale; `CleanUp` gives scale 1.
///
/// \code
///   void Spawner::TickLogic(lframe::STimeInfo timeInfo) {
///       cooldown_ -= timeInfo.ElapseSecond();   // follows this module's TickLogicScale
///   }
/// \endcode
struct STimeInfo {
    /// Raw elapsed seconds of the frame (framework-internal).
    float _ElapseSecond = 0.0f;
    /// Scale applied to the raw elapsed time.
    float TickScale = 0.0f;

    [[nodiscard]] constexpr float ElapseSecond() const noexcept {
        return _ElapseSecond * TickScale;
    }

    constexpr void CleanUp() noexcept {
        _ElapseSecond = 0.0f;
        TickScale = 1.0f;
    }
};

}  // namespace lframe
