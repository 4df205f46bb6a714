/*
 * Puts a pooled sound request back to neutral playback values and drops its player reference.
 */
#include "media/SAudioInfo.h"

#include "media/LAudioPlayer.h"

namespace lframe {

void SAudioInfo::CleanUp() {
    audioId = 0;
    usageType = EAudioUsageType::None;
    volume = 1.0f;
    minDistance = 1.0f;
    maxDistance = 20.0f;
    Delay = 0.0f;
    player = {};
}

}  // namespace lframe
