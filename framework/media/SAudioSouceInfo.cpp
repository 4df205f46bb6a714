/*
 * Starts a clip on a record's audio source only while that source is idle, and clears the record
 * for reuse.
 */
#include "media/SAudioSouceInfo.h"

namespace lframe {

bool SAudioSouceInfo::TryPlayClip(std::shared_ptr<engine::AudioClip> clip, float delay) {
    engine::AudioSource* s = source.get();
    if (s == nullptr || s->isPlaying()) return false;
    s->clip = std::move(clip);
    s->playDelayed(delay);
    return true;
}

void SAudioSouceInfo::CleanUp() {
    audioId = 0;
    UsageType = EAudioUsageType::None;
    source = {};
}

}  // namespace lframe
