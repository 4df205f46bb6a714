// LFrame: start-up hook, start-up task, per-frame module tick and clean-up.
#include "core/LFrame.h"

#include "core/FrameLife.h"
#include "core/LData.h"
#include "core/LFrameExtension_Callbacks.h"
#include "diagnostics/LDebug.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/scenes/SceneManager.h"
#include "media/LAudio.h"
#include "media/LInput.h"
#include "resources/LObjectPool.h"
#include "resources/LResource.h"
#include "scenes/LScenes.h"
#include "settings/LDefine.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "time/LTime.h"
#include "tools/LTool_File.h"
#include "ui/LCamera.h"
#include "ui/LForm.h"
#include "update/LDownload.h"

namespace lframe {
namespace {

// The next engine's frame root starts from the fields' first values, with no subscribers.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] {
    LFrame::mInstance = {};
    LFrame::OnFrameInitDone = {};
    LFrame::OnStartGame = {};
    LFrame::IsUseFrame = false;
});

}  // namespace

LTime& LFrame::Time() {
    return GetModule<LTime>();
}

LScenes& LFrame::Scenes() {
    return GetModule<LScenes>();
}

LAudio& LFrame::Audio() {
    return GetModule<LAudio>();
}

LDownload& LFrame::Download() {
    return GetModule<LDownload>();
}

LResource& LFrame::Resource() {
    return GetModule<LResource>();
}

LObjectPool& LFrame::ObjectPool() {
    return GetModule<LObjectPool>();
}

LCamera& LFrame::Camera() {
    return GetModule<LCamera>();
}

LForm& LFrame::Form() {
    return GetModule<LForm>();
}

LInput& LFrame::Input() {
    return GetModule<LInput>();
}

void LFrame::OnRuntimeInitialize() {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::create("LFrame");
    object->keepAliveAcrossScenes();
    object->addComponent<LFrame>();
}

void LFrame::OnLogicInit() {
    mInstance = this;
}

void LFrame::OnLogicStart() {
    startTask(BeforeGameStart());
}

void LFrame::OnLogicDestroy() {
    LSerialize::Save<LPrefsData_Serialize>(true);
}

engine::FrameTask LFrame::BeforeGameStart() {
    // 1. Bring the packaged settings file over to the persistent data directory.
    engine::Log::info(engine::Application::appDataPath().string());
    engine::Log::info(engine::Application::packagedDataPath().string());
    // A missing packaged file only logs: the persistent copy of an earlier start is used then.
    co_await Download().LoadFileByPath(LDefine::FullPath::Stream::SettingFilePath(),
                                       LDefine::FullPath::Persistent::SettingFilePath());

    // 2. Read the settings; without UseFrame the framework stays idle.
    std::shared_ptr<LSetting> setting = LSerialize::Load<LSetting>(false);
    if (!LTool_File::Exists(setting->FilePath())) {
        // Neither a packaged nor an earlier copy: every setting keeps its default.
        engine::Log::warning(
            "FrameSetting.json not found at {0}; starting with the default settings",
            setting->FilePath());
    }
    IsUseFrame = setting->UseFrame;
    if (!IsUseFrame) {
        engine::Log::warning("LFrame not Use");
        co_return;
    }
    if (LSetting::Common()->UseRecordLog) CreateModule<LDebug>();
    co_await engine::EndOfFrame{};

    // 3. Resources: the persistent data prepared, the bundle manifest loaded.
    co_await Resource().InitResource();

    // 4. The input module (with the app's event system), then start every module; one started
    // here may create more, which this same pass starts.
    GetModule<LInput>();
    for (int i = 0; i < m_Modules.Count(); ++i) m_Modules[i]->StartLogic();
    isFrameInitDone = true;
    LFrameExtension::DoFrameAction(OnFrameInitDone);
    LFrameExtension::DoFrameAction(OnStartGame);
    co_await engine::NextFrame{};
}

void LFrame::onUpdate() {
    if (!isFrameInitDone) return;
    // The count is read anew for each index: a module created by another's tick is ticked later
    // in this same frame. LTime rewrites TimeInfo in its own tick, so it is read per module.
    for (int i = 0; i < m_Modules.Count(); ++i) {
        const engine::Ref<LBase_Module> module = m_Modules[i];
        module->InternalTick(LTime::TimeInfo);
    }
}

void LFrame::CleanUp() {
    Scenes().UnloadAll();
    for (int i = 0; i < m_Modules.Count(); ++i) m_Modules[i]->CleanUp();
    LData::Cleanup();
    engine::SceneManager::collectGarbage();
}

void LFrame::ReStartGame() {
    mInstance->CleanUp();
    Scenes().StartActiveSceneLogic();
}

void LFrame::CleanUp_Force() {
    Scenes().CreateEmptyScene();
}

void LFrame::CleanUpOnSceneChange() {
    const LFrame& frame = *mInstance;
    for (int i = 0; i < frame.m_Modules.Count(); ++i) frame.m_Modules[i]->CleanUpOnSceneChange();
}

void LFrame::QuitApplication() {
    engine::Application::quit();
}

}  // namespace lframe
