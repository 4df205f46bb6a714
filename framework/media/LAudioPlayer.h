// LAudioPlayer: plays sounds by audio id on audio sources of its own scene object.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "media/EAudioUsageType.h"
#include "media/SAudioInfo.h"
#include "media/SAudioSouceInfo.h"
#include "ui/LBase_EventHandler.h"

namespace engine {
class AudioClip;
}

namespace lframe {

/// A component that plays sounds by id, typically on a UI control: on start (PlayOnStart), on
/// the pointer event its TriggerType names (a click by default), or when game code asks.
///
/// Each completed load adds one audio source to this player's object (mSources keeps them all,
/// in creation order); a request for an id that has a source that is not playing (stopped,
/// finished or paused) plays that source again instead of loading: a stopped or finished source
/// starts from the beginning, a paused one goes on where it was. A source in its play delay
/// counts as playing. Background music goes to the audio module's central player whoever asks,
/// and so is stopped and paused through `LFrame::Audio().AudioPlayer`.
///
/// When destroyed, the player gives back one use of the asset of each of its sources to the
/// resource module; the sources go with the object.
///
/// \code
///   auto& click = *button->addComponent<lframe::LAudioPlayer>();
///   click.AudioID = 7;                          // played on every click
///   ...
///   click.PlayAudio(8, lframe::EAudioUsageType::None);   // the player's own usage (UI)
///   click.PauseAudio(true, 8);
/// \endcode
class LAudioPlayer : public LBase_EventHandler {
public:
    /// The usage of this player's sounds when a request names none.
    EAudioUsageType UsageType = EAudioUsageType::UI;
    /// Played on start and on the trigger; set to the last id played.
    int AudioID = 0;
    bool PlayOnStart = false;
    /// Every source this player has made, in creation order; never shrinks.
    std::vector<std::shared_ptr<SAudioSouceInfo>> mSources;

    /// Plays `audioId` (ignored when 0 or less) with `audioType`, or with UsageType for None:
    /// again on an idle source of that id, else through the audio module.
    void PlayAudio(int audioId, EAudioUsageType audioType = EAudioUsageType::None);
    /// Stops every source of this player with that id (ignored when 0 or less).
    void StopAudio(int audioId);
    /// Pauses (true) or resumes every source of this player with that id.
    void PauseAudio(bool isPause, int audioId);
    /// Plays a loaded clip (absent: a silent source) on a new source of this player, with the
    /// request's volume, distances, spatial blend and delay; music loops and stops the music
    /// this player played before.
    void PlayClip(const std::shared_ptr<SAudioInfo>& audioInfo,
                  std::shared_ptr<engine::AudioClip> clip);

    using LBase_EventHandler::OnTrigerEvent;
    /// The trigger: plays AudioID with the player's own usage, when the audio module exists.
    void OnTrigerEvent(engine::PointerEventData& eventData) override;

protected:
    void OnLogicStart() override;
    void OnLogicDestroy() override;

private:
    void StopUsage(EAudioUsageType usage);
};

}  // namespace lframe
