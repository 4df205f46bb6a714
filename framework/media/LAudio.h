// LAudio: the audio module. It turns audio ids into clips from the resources and hands them to
// players; background music plays on its own central player.
#pragma once

#include <memory>
#include <string>

#include "core/LBase_Module.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "media/SAudioInfo.h"

namespace lframe {

class LAudioPlayer;

/// The framework's sound, reached as `LFrame::Audio()`. Sounds are asked for by integer audio
/// id: the game maps ids to asset names with `ResIdToResPath`, and each request loads the clip
/// through the resource module (LResource) and plays it on a new source of the player that
/// asked, or, for background music (EAudioUsageType::BGM), on the module's central player,
/// looping, in place of the music before.
///
/// Time: sources, their play delays and their ends run on unscaled engine time, so the game's
/// time scale neither slows nor pauses sound.
///
/// Failures: an id without an asset name logs "GetResPath not override module = {0} resId = {1} "
/// (no mapping) or is ignored (empty name); a clip that cannot be loaded is warned about by the
/// resource module and a source without a clip is still added (silent, never playing); a player
/// destroyed while its sound (not music) loaded gets "Play Audio Error id = {0}" and nothing
/// plays. Without a central player (before StartLogic) music plays on the player that asked.
///
/// \code
///   auto& audio = lframe::LFrame::Audio();
///   audio.ResIdToResPath = lframe::FrameFunc<int, std::string>(
///       [](int id) { return "audio/" + std::to_string(id); });
///   audio.AudioPlayer->PlayAudio(3, lframe::EAudioUsageType::BGM);   // the title music
/// \endcode
class LAudio : public LBase_Module {
public:
    /// The central player, on this module's own object; set by StartLogic.
    engine::Ref<LAudioPlayer> AudioPlayer;

    /// The module if the frame root has made it, without making it; null otherwise.
    [[nodiscard]] static LAudio* Find();

    /// Gets or adds the central player on this module's object.
    void StartLogic() override;

    /// A request record from the pool with `audioId` set and volume 1 (its distances stay 0).
    [[nodiscard]] std::shared_ptr<SAudioInfo> SetAudioInfo(int audioId);
    /// Resolves the asset name of the request's id and starts LoadAudio on the resource module
    /// (so the load goes on if the requesting player goes); nothing for an empty name.
    void PlayAudio(const std::shared_ptr<SAudioInfo>& audioInfo);
    /// Frame task: loads the clip and plays it on the central player (music) or on the
    /// requesting player.
    engine::FrameTask LoadAudio(std::string assetName, std::shared_ptr<SAudioInfo> audioInfo);
};

}  // namespace lframe
