// LForm: showing, loading and closing forms, conflict rules, group canvases and the world canvas.
#include "ui/LForm.h"

#include <fmt/format.h>

#include "core/FrameLife.h"
#include "core/LFrame.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "resources/LResource.h"
#include "scenes/LBase_SceneLogic.h"
#include "scenes/LScenes.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"
#include "tools/LFrameExtension_SceneObject.h"
#include "ui/LCamera.h"

namespace lframe {
namespace {

// The maps' forms and canvases were objects of the engine that has gone.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] {
    LForm::mCanvasDic = {};
    LForm::mFormDic = {};
});

// Scale with the screen against the design size; the match is taken once, from the screen's
// shape at this moment.
void SetScaler(engine::CanvasScaler& scaler) {
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = LSetting::Common()->DevelopScreenSize;
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    // A screen wider than high gives 1, such as 1920 by 1080; a portrait or square one gives 0.
    scaler.matchWidthOrHeight = engine::Screen::width() > engine::Screen::height() ? 1.0f : 0.0f;
}

engine::GraphicRaycaster& AddRaycaster(engine::SceneObject& object) {
    engine::GraphicRaycaster& raycaster = *object.addComponent<engine::GraphicRaycaster>();
    // Graphics turned away from the camera still receive pointer events, so a rotated element
    // stays clickable.
    raycaster.ignoreReversedGraphics = false;
    return raycaster;
}

}  // namespace

// The returned pointer goes into mFormDic, so it holds only until an entry is added.
LForm::FormEntry* LForm::Find(int formId) {
    for (FormEntry& entry : mFormDic)
        if (entry.formId == formId) return &entry;
    return nullptr;
}

// Null covers three states alike: an id never requested, a form still loading, and a form since
// destroyed.
LBase_Form* LForm::LiveForm(int formId) {
    const FormEntry* entry = Find(formId);
    return entry != nullptr ? entry->form.get() : nullptr;
}

void LForm::StartLogic() {
    mFrameCamera = LCamera::CreateCamera(ECameraType::UI, &transform());
    if (!mFrameCamera) return;
    mFrameCamera->depth = static_cast<float>(LDefine::CameraDepth::UI);
    // CreateCamera sets no far clip plane for a UI camera, so it comes from the form settings
    // here.
    mFrameCamera->farClipPlane = static_cast<float>(LSetting::Form()->farClipPlane());
}

// A live form is simply shown again. Otherwise a load starts and the form appears when LoadForm
// finishes; an id without a resource path ends the call before anything is recorded or closed.
void LForm::ShowUI(int formId, int relatedformId) {
    if (LBase_Form* form = LiveForm(formId)) {
        SetUIActive(*form, true, relatedformId);
        return;
    }
    std::string assetName = GetResPath(formId);
    if (assetName.empty()) return;
    // The empty entry makes the id known while its form loads, so CloseUI accepts it. A destroyed
    // form still has its entry, hence the test that keeps one entry per id.
    if (Find(formId) == nullptr) mFormDic.push_back({formId, {}});
    static_cast<void>(
        LFrame::Resource().LoadAssetCoroutine(LoadForm(std::move(assetName), formId)));
    // On this path the related form closes whatever the new form's Conflict says, because LoadForm
    // passes 0 as the related id. The 0 given to CloseUI means that no other form is opened in
    // return.
    if (relatedformId > 0 && Find(relatedformId) != nullptr) CloseUI(relatedformId, 0);
}

// The name is taken by value because the task outlives the call that started it.
engine::FrameTask LForm::LoadForm(std::string assetName, int formId) {
    const std::shared_ptr<LAssetRequest> request = LFrame::Resource().LoadAssetAsync(assetName);
    co_await *request;
    const engine::Ref<engine::SceneObject> clone = request->LoadAsset<engine::SceneObject>();
    if (!clone) co_return;  // the request has said why
    LBase_Form* form = clone->getComponent<LBase_Form>();
    if (form == nullptr) {
        engine::Log::error("LUIBase not found {0}", clone->name());
        co_return;
    }
    const engine::Ref<LBase_Form> placed(form);
    // The entry is looked up after the wait, not carried across it, since other requests may have
    // grown the list meanwhile.
    if (FormEntry* entry = Find(formId)) {
        entry->form = placed;
    } else {
        mFormDic.push_back({formId, placed});
    }
    form->SetFormId(formId);

    const engine::Ref<LBase_SceneLogic>& logic = LFrame::Scenes().ActiveScene();
    // Without scene logic the module's own transform is the root. Scene logic may also give no
    // root, and InitCanvas then makes the canvas at the top level.
    engine::Transform* formRoot = logic ? logic->UIRoot() : &transform();
    mFormRoot = formRoot != nullptr ? &formRoot->sceneObject() : nullptr;

    const UILayer layer = form->LayerInfo();
    // A held layer hangs under this module instead of the scene's root, so its canvas does not go
    // with the scene's UI.
    engine::Transform* canvasParent = layer.isHold ? &transform() : formRoot;
    // A remembered canvas can be gone with its scene before the next scene logic starts.
    engine::Ref<engine::Canvas>& canvas = mCanvasDic[layer.sortIndex];
    // Canvases are shared by sortIndex. The first form of a layer decides the canvas's name and
    // parent, and later forms with that index join it whatever their own isHold says.
    if (!canvas) canvas = &InitCanvas(layer, mFrameCamera, canvasParent);
    clone->transform().setParent(&canvas->transform(), false);
    // Conflict rules run only now, so the forms this one replaces stay visible until it has
    // loaded.
    SetUIActive(*form, true, 0);
}

engine::Canvas& LForm::InitCanvas(const UILayer& layerInfo,
                                  const engine::Ref<engine::Camera>& camera,
                                  engine::Transform* canvasParent) {
    const std::string name = fmt::format("Group_{}", layerInfo.layerName);
    engine::Ref<engine::SceneObject> object =
        canvasParent != nullptr ? engine::SceneObject::create(name, &canvasParent->sceneObject())
                                : engine::SceneObject::create(name);
    // The UI cameras draw layer UI alone, so a canvas left on another layer would not be seen.
    object->setLayer(LDefine::LLayers::UI.Value());

    const UISetting& layers = *LSetting::Form();
    engine::Canvas& canvas = *object->addComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
    canvas.planeDistance = layers.getPlaneDistance(layerInfo.sortIndex);
    canvas.setSortingOrder(layers.getSortingOrder(layerInfo.sortIndex));
    SetScaler(*object->addComponent<engine::CanvasScaler>());
    AddRaycaster(*object);
    return canvas;
}

// Shows or hides one form, and on showing applies its conflict rule to the others. The form is
// activated first and then passed as the exception, so Group and All do not hide it again. The
// related id counts only for Custom, where 0 means none.
void LForm::SetUIActive(LBase_Form& uiBase, bool isActive, int relatedFormId) {
    uiBase.SetBehaviourActive(isActive);
    if (!isActive) return;
    switch (uiBase.Conflict) {
        case EUI_Conflict::Group: CloseGroup(uiBase.LayerInfo().sortIndex, &uiBase); break;
        case EUI_Conflict::All: CloseAll(&uiBase); break;
        case EUI_Conflict::Custom:
            if (relatedFormId > 0) CloseUI(relatedFormId, 0);
            break;
    }
}

// An unknown id returns before the related form is considered. A known id whose form is loading or
// destroyed has nothing to hide, yet the related form is still shown.
void LForm::CloseUI(int formId, int relatedformId) {
    if (Find(formId) == nullptr) return;
    if (LBase_Form* form = LiveForm(formId)) SetUIActive(*form, false, relatedformId);
    if (relatedformId > 0) ShowUI(relatedformId, 0);
}

// Forms are hidden, not destroyed, so their entries stay and ShowUI can bring them back without
// loading. Forms on held layers are left open.
void LForm::CloseAll(const LBase_Form* except) {
    // A copy: a form's hide hook may open another form, which adds an entry.
    const std::vector<FormEntry> entries = mFormDic;
    for (const FormEntry& entry : entries) {
        // Liveness is read in each round because an earlier form's hide hook may have destroyed
        // this one.
        LBase_Form* form = entry.form.get();
        if (form == nullptr || form == except) continue;
        if (form->LayerInfo().isHold) continue;
        form->SetBehaviourActive(false);
    }
}

// Unlike CloseAll this does not spare held layers: showing a Group form with sortIndex 3 hides
// every other live form of index 3, held or not.
void LForm::CloseGroup(int sortIndex, const LBase_Form* except) {
    const std::vector<FormEntry> entries = mFormDic;
    for (const FormEntry& entry : entries) {
        LBase_Form* form = entry.form.get();
        if (form == nullptr || form->LayerInfo().sortIndex != sortIndex) continue;
        if (form != except) form->SetBehaviourActive(false);
    }
}

void LForm::SetVisible(bool val) {
    // Turning off the camera leaves each form's active state alone, so true brings back the same
    // forms. The world canvas has its own camera and is not affected.
    if (mFrameCamera) mFrameCamera->setEnabled(val);
}

// The argument matters only on the call that makes the canvas; while that canvas lives, later
// calls return it in its first mode.
engine::Canvas& LForm::GetWorldCanvas(bool isWorldSpace) {
    if (!_worldCanvas) _worldCanvas = &CreateWorldCanvas(isWorldSpace);
    return *_worldCanvas;
}

engine::Canvas& LForm::CreateWorldCanvas(bool isWorldSpace) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::create("WorldSpaceUI");
    LFrameExtension::DoSetLayer(object, LDefine::LLayers::UI, true);

    engine::Canvas& canvas = *object->addComponent<engine::Canvas>();
    canvas.renderMode =
        isWorldSpace ? engine::RenderMode::WorldSpace : engine::RenderMode::ScreenSpaceCamera;
    canvas.setSortingOrder(2);
    engine::Ref<engine::Camera> camera = LCamera::CreateCamera(ECameraType::UI_3D, nullptr);
    // CreateCamera always sets up an orthographic camera, so a world-space canvas has it switched
    // to perspective here.
    if (camera) camera->orthographic = !isWorldSpace;
    canvas.worldCamera = camera;
    // The plane must lie within the camera's range: SetCamareAttribute sets the far clip plane to
    // 10 for this camera type, so 5 is in view.
    canvas.planeDistance = 5.0f;
    AddRaycaster(*object);

    engine::CanvasScaler& scaler = *object->addComponent<engine::CanvasScaler>();
    if (isWorldSpace) scaler.dynamicPixelsPerUnit = 5.0f;
    SetScaler(scaler);
    return canvas;
}

}  // namespace lframe
