// LAudio: the central player, request records and the load-and-play task.
#include "media/LAudio.h"

#include <typeindex>

#include "core/LFrame.h"
#include "engine/log/Log.h"
#include "engine/media/MediaAssets.h"
#include "media/LAudioPlayer.h"
#include "resources/LResource.h"

namespace lframe {

// Looks the module up in the frame root's table by type and adds nothing when it is missing, so
// asking at start-up or teardown does not create it. A missing root gives null as well.
LAudio* LAudio::Find() {
    LFrame* frame = LFrame::mInstance.get();
    if (frame == nullptr) return nullptr;
    engine::Ref<LBase_Module> module;
    if (!frame->m_Modules.TryGetValue(std::type_index(typeid(LAudio)), module)) return nullptr;
    return static_cast<LAudio*>(module.get());
}

void LAudio::StartLogic() {
    LAudioPlayer* player = sceneObject().getComponent<LAudioPlayer>();
    AudioPlayer = player != nullptr ? engine::Ref<LAudioPlayer>(player)
                                    : sceneObject().addComponent<LAudioPlayer>();
}

std::shared_ptr<SAudioInfo> LAudio::SetAudioInfo(int audioId) {
    std::shared_ptr<SAudioInfo> info = SAudioInfo::Get();
    info->audioId = audioId;
    info->volume = 1.0f;
    return info;
}

void LAudio::PlayAudio(const std::shared_ptr<SAudioInfo>& audioInfo) {
    const std::string assetName = GetResPath(audioInfo->audioId);
    if (assetName.empty()) return;
    LFrame::Resource().LoadAssetCoroutine(LoadAudio(assetName, audioInfo));
}

// Both parameters are taken by value because the coroutine has to own them: the caller's string
// and shared pointer may be gone by the time the wait ends.
engine::FrameTask LAudio::LoadAudio(std::string assetName, std::shared_ptr<SAudioInfo> audioInfo) {
    // The task runs on the resource module: this module lives as long, but is held by handle
    // like everything a task touches after a wait.
    const engine::Ref<LAudio> self(this);
    std::shared_ptr<LAssetRequest> request = LFrame::Resource().LoadAssetAsync(assetName);
    co_await *request;
    const engine::Ref<engine::AudioClipAsset> asset = request->LoadAsset<engine::AudioClipAsset>();
    // A failed load leaves the clip null and still goes on to a player, which then adds a source
    // with nothing to play.
    std::shared_ptr<engine::AudioClip> clip = asset ? asset->value() : nullptr;
    // Music that finds no central player falls through to the requesting player. That reference is
    // read only after the wait, so a player destroyed in the meantime reads as null and ends in
    // the error branch.
    if (audioInfo->usageType == EAudioUsageType::BGM && self && self->AudioPlayer) {
        self->AudioPlayer->PlayClip(audioInfo, std::move(clip));
    } else if (LAudioPlayer* player = audioInfo->player.get()) {
        player->PlayClip(audioInfo, std::move(clip));
    } else {
        engine::Log::error("Play Audio Error id = {0}", audioInfo->audioId);
    }
}

}  // namespace lframe
