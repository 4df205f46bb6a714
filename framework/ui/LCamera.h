// LCamera: the camera module. It remembers the main camera, makes the UI cameras, and carries
// the app's audio listener to where the main camera stands.
#pragma once

#include <vector>

#include "core/LBase_Module.h"
#include "engine/object/Ref.h"
#include "settings/LDefine.h"
#include "ui/ECameraType.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace lframe {

/// The camera module, made by the frame root on first request (`LFrame::Camera()`).
///
/// - `StartLogic` adds the framework's only audio listener to the module's own object (kept
///   alive with the frame root) and takes the engine's main camera (engine::Camera::main(),
///   possibly none) as `MainCamera`.
/// - Every frame (`Tick`) the module's object moves to the main camera's world position (never
///   its rotation), so the listener hears from there.
/// - `CreateCamera` makes "UI_Camera" or "WorldSpaceCamera" configured by `SetCamareAttribute`:
///   culling mask only layer UI (5), clear flags depth only, depth 100 (`UI`) or 99 (`UI_3D`,
///   `LDefine::CameraDepth`), orthographic (size 5 for `UI`; far clip plane 10 for `UI_3D`).
///
/// - `SetMainCamera` with an absent or destroyed camera selects the form module's UI camera
///   (`LForm::FrameCamera`, asking for the form module makes it; a form module made but not yet
///   started has none, as during the frame root's start-up).
///
/// `SupportPhysicsRay(true, layers)` puts a physics raycaster on the main camera's object (one it
/// already has is reused), so the UI event system delivers pointer events to 3D objects with
/// colliders; with layers given its event mask becomes those layers (bit n for layer n), an empty
/// list leaves the mask as it is (a new raycaster reacts to every layer).
/// `SupportPhysicsRay(false, ...)` removes the raycaster at once.
///
/// Every operation that needs the main camera or a target does nothing when it is absent or
/// destroyed; there are no messages.
///
/// \code
///   auto& cameras = lframe::LFrame::Camera();
///   cameras.SetMainCamera(levelCamera);
///   engine::Ref<engine::Camera> ui = lframe::LCamera::CreateCamera(lframe::ECameraType::UI,
///                                                                  &formRoot->transform());
///   cameras.FaceToCurrentCamera(&healthBar->transform());
/// \endcode
class LCamera : public LBase_Module {
public:
    /// The current main camera of the game world; may be absent or destroyed.
    static inline engine::Ref<engine::Camera> MainCamera;

    /// Stores `camera` when it is live; otherwise the form module's UI camera.
    void SetMainCamera(const engine::Ref<engine::Camera>& camera);

    /// A new camera object of that kind, configured, placed under `parent` (keeping its local
    /// placement) when `parent` is given, else at the top of the active scene.
    static engine::Ref<engine::Camera> CreateCamera(ECameraType cameraType,
                                                    engine::Transform* parent);
    /// Applies the attributes of `cameraType` (see the class documentation).
    static void SetCamareAttribute(engine::Camera& camera, ECameraType cameraType);

    /// Gives `trans` (the transform of a live object, or nullptr) the main camera's world
    /// rotation.
    void FaceToCurrentCamera(engine::Transform* trans);

    /// Adds or removes the main camera's physics raycaster (see the class documentation); does
    /// nothing without a live main camera.
    void SupportPhysicsRay(bool isSupport, const std::vector<LDefine::LLayers>& layers);

    void StartLogic() override;
    void Tick(STimeInfo timeInfo) override;

private:
    /// The form module's UI camera (the module is made when missing).
    static engine::Ref<engine::Camera> FormFrameCamera();
};

}  // namespace lframe
