// LBase_SceneLogic: registration with the scene module, the scene's root objects, the destroy
// check.
#include "scenes/LBase_SceneLogic.h"

#include <typeindex>
#include <typeinfo>
#include "core/LFrame.h"
#include "ui/LCamera.h"
#include "ui/LForm.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "scenes/LScenes.h"

namespace lframe {

void LBase_SceneLogic::OnLogicInit() {
    if (LFrame::mInstance) LFrame::Scenes().SetActiveScene(*this);
    OnSceneLogicInit();
}

void LBase_SceneLogic::OnLogicDestroy() {
    if (CameraModuleGone()) return;
    OnSceneLogicDestroy();
}

bool LBase_SceneLogic::CameraModuleGone() {
    // Without the frame root there are no modules left. The table is read directly: asking the
    // frame root for the module would make one, at the app's end too.
    if (!LFrame::mInstance) return true;
    engine::Ref<LBase_Module> camera;
    return LFrame::mInstance->m_Modules.TryGetValue(std::type_index(typeid(LCamera)), camera) &&
           !camera;
}

void LBase_SceneLogic::StartSceneLogic() {
    engine::Scene& scene = engine::Engine::instance().activeScene();
    mUIRoot = engine::SceneObject::create("UIRoot", scene);
    mEffectRoot = engine::SceneObject::create("EffectRoot", scene);
    LFrame::Form().InitOnSceneLogicStart();
    LFrame::Camera().SetMainCamera(engine::Camera::main());
    OnSceneLogicStart();
}

engine::FrameTask LBase_SceneLogic::LoadSceneObjectAsync() {
    co_await engine::NextFrame{};
}

}  // namespace lframe
