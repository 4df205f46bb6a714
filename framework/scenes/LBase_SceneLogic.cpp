// LBase_SceneLogic: registration with the scene module, the scene's root objects, the destroy
// check.
#include "scenes/LBase_SceneLogic.h"

#include "core/LFrame.h"
#include "engine/frame/Engine.h"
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
    // Without the frame root there are no modules left.
    if (!LFrame::mInstance) return true;
    // SEAM(camera): also true when LFrame's m_Modules holds an LCamera that reads destroyed
    return false;
}

void LBase_SceneLogic::StartSceneLogic() {
    engine::Scene& scene = engine::Engine::instance().activeScene();
    mUIRoot = engine::SceneObject::create("UIRoot", scene);
    mEffectRoot = engine::SceneObject::create("EffectRoot", scene);
    // SEAM(forms): LFrame::Form().InitOnSceneLogicStart() lands with the form module
    // SEAM(camera): LFrame::Camera().SetMainCamera(engine::Camera::main()) lands with LCamera
    OnSceneLogicStart();
}

engine::FrameTask LBase_SceneLogic::LoadSceneObjectAsync() {
    co_await engine::NextFrame{};
}

}  // namespace lframe
