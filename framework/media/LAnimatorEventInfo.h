// LAnimatorEventInfo: a pooled record of one pending state event of an LAnimatorCtrl.
#pragma once

#include "core/FrameAction.h"
#include "core/LReferenceObject.h"
#include "engine/media/animation/AnimatorStateInfo.h"
#include "media/EAnimatorEventType.h"

namespace lframe {

class LAnimatorCtrl;

/// What a state callback receives: the component and the state as sampled in that frame.
using LAnimatorStateAction = FrameAction<LAnimatorCtrl&, const engine::AnimatorStateInfo&>;

/// One watched moment of a named state (LAnimatorCtrl::SetStateStart / SetStateEnd). CleanUp,
/// run when the record goes back to its pool, resets every field.
///
/// `triggerNormalizedTime` and `isOnce` are carried for game data: no operation registers an
/// event of type OnNormalizedTime, and the per-frame check never fires one.
class LAnimatorEventInfo : public LReferenceObject<LAnimatorEventInfo> {
public:
    EAnimatorEventType animEventType = EAnimatorEventType::None;
    /// engine::Animator::stringToHash of the state's name.
    int nameHash = 0;
    LAnimatorStateAction animEvent;
    float triggerNormalizedTime = 0.0f;
    bool isOnce = false;

    void CleanUp() override {
        animEventType = EAnimatorEventType::None;
        nameHash = 0;
        animEvent = {};
        triggerNormalizedTime = 0.0f;
        isOnce = false;
    }
};

}  // namespace lframe
