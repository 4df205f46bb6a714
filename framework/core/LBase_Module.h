// LBase_Module: the base of the framework's modules, the long-lived services the frame root
// creates on request and ticks every frame.
#pragma once

#include <string>

#include "core/FrameFunc.h"
#include "core/LBehaviour.h"
#include "time/STimeInfo.h"

namespace lframe {

/// A module. The frame root (LFrame) creates it on its own child scene object the first time it
/// is asked for (LFrame::GetModule<T>()), starts it, and ticks it every frame in creation order.
///
/// Hooks, in the order a module receives them: OnLogicInit (created); StartLogic (when the
/// framework has started, or at once for a module created later); OnLogicStart and
/// OnRegisterEvent (before its first frame); Tick and TickLogic every frame;
/// CleanUpOnSceneChange at scene changes; CleanUp on a game restart; OnLogicDestroy at app end.
/// Exceptions from Tick, TickLogic and StartLogic are not caught here: they reach the frame root.
///
/// \code
///   class LQuests : public lframe::LBase_Module {
///   public:
///       void StartLogic() override { LoadQuestTable(); }
///       void TickLogic(lframe::STimeInfo timeInfo) override { Advance(timeInfo.ElapseSecond()); }
///   };
///   auto& quests = lframe::LFrame::GetModule<LQuests>();
///   quests.SetTickLogicScale(0);   // freezes the logic; Tick keeps running
/// \endcode
class LBase_Module : public LBehaviour {
public:
    /// Maps a resource id to a resource path for GetResPath.
    FrameFunc<int, std::string> ResIdToResPath;

    /// The scale of this module's logic tick (default 1).
    [[nodiscard]] float TickLogicScale() const noexcept { return _tickLogicScale; }
    /// Stores `value`, limited below by 0; there is no upper limit.
    void SetTickLogicScale(float value) noexcept { _tickLogicScale = value < 0.0f ? 0.0f : value; }

    /// Switches the logic tick (TickLogic) on or off; Tick always runs.
    void SetTickLogicActive(bool val) noexcept { mIsTickLogicActive = val; }
    [[nodiscard]] bool IsTickLogicActive() const noexcept { return mIsTickLogicActive; }

    /// Called by the frame root every frame: Tick with `timeInfo` as it is, then, when the logic
    /// tick is on, TickLogic with the same raw seconds and this module's TickLogicScale as the
    /// scale (it replaces the frame's scale, it does not multiply it).
    void InternalTick(STimeInfo timeInfo);

    /// ResIdToResPath's answer for `resId`; without a mapping an error is logged and the result
    /// is empty.
    [[nodiscard]] std::string GetResPath(int resId);

    virtual void Tick(STimeInfo timeInfo) { static_cast<void>(timeInfo); }
    virtual void TickLogic(STimeInfo timeInfo) { static_cast<void>(timeInfo); }
    virtual void StartLogic() {}
    virtual void CleanUp() {}
    virtual void CleanUpOnSceneChange() {}

protected:
    LBase_Module() = default;

private:
    float _tickLogicScale = 1.0f;
    bool mIsTickLogicActive = true;
};

}  // namespace lframe
