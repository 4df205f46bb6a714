/*
 * Holds one shared reference to the game's main camera and builds UI cameras on new scene objects.
 * StartLogic fills the reference from the engine and SetMainCamera replaces it. Tick,
 * FaceToCurrentCamera and SupportPhysicsRay read it later and test it first, because the camera
 * can be destroyed in between. CreateCamera and SetCamareAttribute work without it, so they can
 * run before any main camera exists.
 */
#include "ui/LCamera.h"

#include "core/FrameLife.h"
#include "core/LFrame.h"
#include "engine/media/audio/AudioListener.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "settings/LDefine.h"
#include "ui/LForm.h"

namespace lframe {
namespace {

// The main camera was an object of the engine that has gone.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] { LCamera::MainCamera = {}; });

}  // namespace

engine::Ref<engine::Camera> LCamera::FormFrameCamera() {
    return LFrame::Form().FrameCamera();
}

void LCamera::SetMainCamera(const engine::Ref<engine::Camera>& camera) {
    // The fallback is evaluated only when the given camera is not live, so a live one never causes
    // the form module to be made.
    MainCamera = camera ? camera : FormFrameCamera();
}

engine::Ref<engine::Camera> LCamera::CreateCamera(ECameraType cameraType,
                                                  engine::Transform* parent) {
    auto object = engine::SceneObject::create(cameraType == ECameraType::UI ? "UI_Camera"
                                                                            : "WorldSpaceCamera");
    engine::Ref<engine::Camera> camera = object->getComponent<engine::Camera>();
    if (!camera) camera = object->addComponent<engine::Camera>();
    if (!camera) return {};
    SetCamareAttribute(*camera, cameraType);
    // The parent pointer may be set while its object is already destroyed; the camera then stays
    // at the top of the scene.
    if (parent != nullptr && parent->sceneObject().isAlive())
        object->transform().setParent(parent, false);
    return camera;
}

void LCamera::SetCamareAttribute(engine::Camera& camera, ECameraType cameraType) {
    camera.cullingMask = LDefine::LLayers::SetMaskLayer({LDefine::LLayers::UI});
    // Clearing depth alone keeps the picture of cameras drawn earlier, so the UI appears over the
    // world.
    camera.clearFlags = engine::CameraClearFlags::Depth;
    camera.orthographic = true;
    // Each branch leaves the other's setting at the component's own value: UI keeps its far clip
    // plane, which LForm::StartLogic then sets for its camera, and the other type keeps its
    // orthographic size.
    if (cameraType == ECameraType::UI) {
        camera.depth = static_cast<float>(LDefine::CameraDepth::UI);
        camera.orthographicSize = 5.0f;
    } else {
        camera.depth = static_cast<float>(LDefine::CameraDepth::WorldSpaceUI);
        camera.farClipPlane = 10.0f;
    }
}

void LCamera::FaceToCurrentCamera(engine::Transform* trans) {
    if (trans == nullptr || !trans->sceneObject().isAlive() || !MainCamera) return;
    trans->setRotation(MainCamera->transform().rotation());
}

void LCamera::SupportPhysicsRay(bool isSupport, const std::vector<LDefine::LLayers>& layers) {
    if (!MainCamera) return;
    engine::SceneObject& object = MainCamera->sceneObject();
    auto* rays = object.getComponent<engine::PhysicsRaycaster>();
    if (!isSupport) {
        // Removal is immediate so that a following call with true finds no raycaster and adds a
        // new one instead of reusing one about to go.
        if (rays != nullptr) engine::destroyImmediate(*rays);
        return;
    }
    if (rays == nullptr) rays = object.addComponent<engine::PhysicsRaycaster>().get();
    if (!layers.empty()) rays->eventMask = LDefine::LLayers::SetMaskLayer(layers);
}

void LCamera::StartLogic() {
    if (sceneObject().getComponent<engine::AudioListener>() == nullptr)
        sceneObject().addComponent<engine::AudioListener>();
    MainCamera = engine::Camera::main();
}

void LCamera::Tick(STimeInfo timeInfo) {
    static_cast<void>(timeInfo);
    // Runs each frame because the main camera may move or be replaced; without one the listener
    // stays where it last was.
    if (MainCamera) transform().setPosition(MainCamera->transform().position());
}

}  // namespace lframe
