// LAudioPlayer: play by id with reuse of idle sources, stop and pause by id, the trigger, and
// the release of its clips.
#include "media/LAudioPlayer.h"

#include "core/LFrame.h"
#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/media/audio/AudioSource.h"
#include "media/LAudio.h"
#include "resources/LResource.h"

namespace lframe {

ENGINE_COMPONENT(LAudioPlayer) {
    type.base<LBase_EventHandler>()
        .field("UsageType", &LAudioPlayer::UsageType)
        .field("AudioID", &LAudioPlayer::AudioID)
        .field("PlayOnStart", &LAudioPlayer::PlayOnStart);
}

// Restarts an idle source of this player if there is one; otherwise the request goes to
// LAudio::PlayAudio, and the loaded clip comes back through PlayClip. The id is stored before
// either path, so a later trigger repeats the last id asked for.
void LAudioPlayer::PlayAudio(int audioId, EAudioUsageType audioType) {
    if (audioId <= 0) return;
    AudioID = audioId;
    LAudio& audio = LFrame::Audio();
    std::shared_ptr<SAudioInfo> info = audio.SetAudioInfo(audioId);
    info->usageType = audioType == EAudioUsageType::None ? UsageType : audioType;
    info->player = this;
    // Has to run before the search below: music of the same id still playing here is stopped
    // first, so its source counts as idle and is started again instead of being loaded a second
    // time.
    if (info->usageType == EAudioUsageType::BGM) StopUsage(EAudioUsageType::BGM);
    for (const auto& record : mSources) {
        engine::AudioSource* source = record->source.get();
        // The first idle source wins. With two sources for id 7, the first busy and the second
        // finished, the second plays; with both busy, the request goes on and a third is loaded,
        // so equal sounds can overlap.
        if (record->audioId != audioId || source == nullptr || source->isPlaying()) continue;
        source->play();
        return;
    }
    audio.PlayAudio(info);
}

void LAudioPlayer::StopAudio(int audioId) {
    if (audioId <= 0) return;
    for (const auto& record : mSources)
        if (record->audioId == audioId)
            if (engine::AudioSource* source = record->source.get()) source->stop();
}

void LAudioPlayer::PauseAudio(bool isPause, int audioId) {
    for (const auto& record : mSources) {
        if (record->audioId != audioId) continue;
        engine::AudioSource* source = record->source.get();
        if (source == nullptr) continue;
        if (isPause)
            source->pause();
        else
            source->unPause();
    }
}

void LAudioPlayer::PlayClip(const std::shared_ptr<SAudioInfo>& audioInfo,
                            std::shared_ptr<engine::AudioClip> clip) {
    std::shared_ptr<SAudioSouceInfo> record = SAudioSouceInfo::Get();
    record->audioId = audioInfo->audioId;
    record->UsageType = audioInfo->usageType;
    engine::Ref<engine::AudioSource> source = sceneObject().addComponent<engine::AudioSource>();
    record->source = source;
    if (engine::AudioSource* s = source.get()) {
        s->volume = audioInfo->volume;
        s->minDistance = audioInfo->minDistance;
        s->maxDistance = audioInfo->maxDistance;
        s->spatialBlend = audioInfo->spatialBlend;
        if (audioInfo->player) s->loop = audioInfo->usageType == EAudioUsageType::BGM;
    }
    mSources.push_back(record);
    // The new record is already in mSources and is stopped along with the old music, which is
    // harmless only because it has not started yet. Starting it before this call would silence it
    // at once.
    if (audioInfo->usageType == EAudioUsageType::BGM) StopUsage(EAudioUsageType::BGM);
    record->TryPlayClip(std::move(clip), audioInfo->Delay);
}

void LAudioPlayer::OnTrigerEvent(engine::PointerEventData& eventData) {
    static_cast<void>(eventData);
    // Find is used so that a trigger does not create the audio module just to play a sound.
    if (LAudio::Find() != nullptr) PlayAudio(AudioID, EAudioUsageType::None);
}

void LAudioPlayer::OnLogicStart() {
    if (PlayOnStart) PlayAudio(AudioID, EAudioUsageType::None);
}

void LAudioPlayer::OnLogicDestroy() {
    // At the app's end the bundles have closed already, and the modules may be gone.
    const engine::Engine* engine = engine::Engine::current();
    if (engine == nullptr || engine->isShuttingDown()) return;
    LAudio* audio = LAudio::Find();
    if (audio == nullptr) return;
    LResource& resource = LFrame::Resource();
    // One release per record, not per distinct id: each record came from its own load, and
    // replaying an idle source loads nothing. Two sources of id 7 therefore give two releases.
    for (const auto& record : mSources) resource.ReleaseAsset(audio->GetResPath(record->audioId));
}

void LAudioPlayer::StopUsage(EAudioUsageType usage) {
    for (const auto& record : mSources)
        if (record->UsageType == usage)
            if (engine::AudioSource* source = record->source.get()) source->stop();
}

}  // namespace lframe
