// SAudioSouceInfo: one audio source of a player, with the id of the sound it plays.
#pragma once

#include <memory>

#include "core/LReferenceObject.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "media/EAudioUsageType.h"

namespace engine {
class AudioClip;
}

namespace lframe {

/// A source an LAudioPlayer made, with the audio id and usage it was made for (pooled; CleanUp
/// resets it to id 0, usage None and no source).
///
/// \code
///   auto record = lframe::SAudioSouceInfo::Get();
///   record->source = object->addComponent<engine::AudioSource>();
///   bool started = record->TryPlayClip(clip, 0.5f);   // false while the source plays
/// \endcode
class SAudioSouceInfo : public LReferenceObject<SAudioSouceInfo> {
public:
    int audioId = 0;
    EAudioUsageType UsageType = EAudioUsageType::UI;  // 0, as every number of a fresh record
    /// Absent once the source (or its object) is destroyed.
    engine::Ref<engine::AudioSource> source;

    /// False, changing nothing, when the source is playing (a play delay counts) or gone;
    /// otherwise gives it `clip` and starts it after `delay` seconds, and answers true.
    bool TryPlayClip(std::shared_ptr<engine::AudioClip> clip, float delay);

    void CleanUp() override;
};

}  // namespace lframe
