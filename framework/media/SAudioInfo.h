// SAudioInfo: a pooled request record saying what to play and how.
#pragma once

#include "core/LReferenceObject.h"
#include "engine/object/Ref.h"
#include "media/EAudioUsageType.h"

namespace lframe {

class LAudioPlayer;

/// One request to play a sound, taken from its pool (LAudio::SetAudioInfo does it). A record
/// fresh from the pool has every number 0 (so volume and distances 0 unless the caller sets them)
/// and no player; CleanUp, which runs when a record is given back, resets it to volume 1,
/// distances 1 and 20, no delay, usage None and no player. The audio code never gives its
/// records back.
///
/// `spatialBlend` is applied to the source that plays the sound (0 = heard the same everywhere,
/// the engine's default; 1 = from the source's place, attenuated between the distances).
///
/// \code
///   auto info = lframe::LFrame::Audio().SetAudioInfo(12);
///   info->usageType = lframe::EAudioUsageType::Object;
///   info->Delay = 0.25f;
///   lframe::LFrame::Audio().PlayAudio(info);
/// \endcode
class SAudioInfo : public LReferenceObject<SAudioInfo> {
public:
    int audioId = 0;
    EAudioUsageType usageType = EAudioUsageType::UI;  // 0, as every number of a fresh record
    float volume = 0.0f;
    float spatialBlend = 0.0f;  // not reset by CleanUp
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    /// Seconds to wait before the clip starts.
    float Delay = 0.0f;
    /// The player that asked for the sound; absent for none (or once it is destroyed).
    engine::Ref<LAudioPlayer> player;

    void CleanUp() override;
};

}  // namespace lframe
