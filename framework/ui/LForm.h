// LForm: the form module. It opens UI forms by id, loading each form's template once, places
// them on one group canvas per sort index drawn by its UI camera, and applies conflict rules.
#pragma once

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/LBase_Module.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "settings/UILayer.h"
#include "ui/LBase_Form.h"

namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

namespace lframe {

/// The form module, made by the frame root on first request (`LFrame::Form()`).
///
/// A form is an object template carrying an LBase_Form; game code names it by an integer form
/// id and maps ids to asset names with the module's `ResIdToResPath`. `ShowUI(id)` shows the
/// form's live clone, or loads the template through the resource module (a frame task) when
/// there is none, clones it, puts it on the group canvas of its layer's sort index and shows
/// it. Forms are never destroyed or deactivated by the module: hiding switches their canvas
/// group and logic state (LBase_Form::SetBehaviourActive).
///
/// Layers come from the settings' layer table (LSetting::Form(), UISetting): a form's
/// `FormLayer` selects a record; records of one `sortIndex` share a group canvas
/// "Group_{layerName}" (UI layer 5, screen space through the UI camera, plane distance
/// (sortIndex + 0.5) x layerDistance, sorting order farClipPlane - that distance, scaled to the
/// settings' DevelopScreenSize), so index 0 is the front group. A held layer (`isHold`) puts its
/// canvas under the module's kept-alive object, so its forms survive scene changes, and spares
/// its forms from CloseAll. Group canvases are forgotten at every scene logic start
/// (InitOnSceneLogicStart); the next form of a sort index then gets a new canvas.
///
/// Conflict rules (EUI_Conflict) apply on every show: Custom closes the related form named by
/// the caller, Group the other forms of the sort index, All every other form not held.
///
/// Failures: no asset name for an id (ResIdToResPath missing or empty) loads and closes
/// nothing; a failed load is reported by the asset request; a template without a form
/// component logs the error "LUIBase not found {0}" (the clone's name) and the clone is left
/// where the load put it; an unknown layer is reported by the layer lookup and uses sort
/// index 0. Every operation skips ids whose form is loading, failed or was destroyed with its
/// scene.
///
/// \code
///   auto& forms = lframe::LFrame::Form();
///   forms.ResIdToResPath = lframe::FrameFunc<int, std::string>(&FormPaths::Of);
///   forms.ShowUI(FormIds::Shop);                    // loads ui/Shop once, then shows it
///   forms.CloseUI(FormIds::Shop, FormIds::Lobby);   // back to the lobby form
///   forms.SetVisible(false);                        // the whole form UI off
/// \endcode
class LForm : public LBase_Module {
public:
    /// One form id's entry: the form, absent while loading, after a failed load and once its
    /// object is destroyed.
    struct FormEntry {
        int formId = 0;
        engine::Ref<LBase_Form> form;
    };

    /// Group canvases made since the current scene logic started, by sort index.
    static inline std::unordered_map<int, engine::Ref<engine::Canvas>> mCanvasDic;
    /// Every form id ever requested, in the order first requested; never loses an entry.
    static inline std::vector<FormEntry> mFormDic;

    /// The object whose node parents the group canvases of layers that are not held: the active
    /// scene logic's UIRoot, else this module's object (absent while the active logic has no
    /// UIRoot yet: such canvases go to the top of the active scene); refreshed each time a form
    /// finishes loading.
    engine::Ref<engine::SceneObject> mFormRoot;

    /// The UI camera that draws every group canvas, made by StartLogic under this module.
    [[nodiscard]] const engine::Ref<engine::Camera>& FrameCamera() const noexcept {
        return mFrameCamera;
    }
    void SetFrameCamera(engine::Ref<engine::Camera> camera) { mFrameCamera = std::move(camera); }

    /// Shows the form, loading it first when it has no live clone; then, when it was not loaded,
    /// closes `relatedformId` (> 0, requested before) at once. A shown form's conflict rule
    /// decides what else closes (the related form under Custom only).
    void ShowUI(int formId, int relatedformId = 0);
    template <class E>
    requires std::is_enum_v<E>
    void ShowUI(E formId) { ShowUI(static_cast<int>(formId), 0); }
    template <class E, class R>
    requires(std::is_enum_v<E>&& std::is_enum_v<R>) void ShowUI(E formId, R relatedformId) {
        ShowUI(static_cast<int>(formId), static_cast<int>(relatedformId));
    }
    /// Hides the form, then shows `relatedformId` (> 0). Nothing at all for an id never
    /// requested.
    void CloseUI(int formId, int relatedformId = 0);
    template <class E>
    requires std::is_enum_v<E>
    void CloseUI(E formId) { CloseUI(static_cast<int>(formId), 0); }
    template <class E, class R>
    requires(std::is_enum_v<E>&& std::is_enum_v<R>) void CloseUI(E formId, R relatedformId) {
        CloseUI(static_cast<int>(formId), static_cast<int>(relatedformId));
    }
    /// Hides every live form but `except` (may be null) and those of held layers, hidden ones
    /// again.
    void CloseAll(const LBase_Form* except = nullptr);
    /// Hides every live form of `sortIndex` but `except`, held ones too.
    void CloseGroup(int sortIndex, const LBase_Form* except);
    /// Shows or hides one form; showing applies its conflict rule.
    void SetUIActive(LBase_Form& uiBase, bool isActive, int relatedFormId);
    /// Switches the UI camera on or off; the forms keep their state.
    void SetVisible(bool val);
    /// Forgets every group canvas (a scene logic starts).
    void InitOnSceneLogicStart() { mCanvasDic.clear(); }

    /// The world canvas, made by CreateWorldCanvas on first call and again once it is gone with
    /// its scene; `isWorldSpace` counts only then.
    engine::Canvas& GetWorldCanvas(bool isWorldSpace);
    /// A new "WorldSpaceUI" canvas at the top of the active scene (layer UI), sorting order 2,
    /// plane distance 5, with a new "WorldSpaceCamera" (perspective in world space, else
    /// orthographic), a raycaster hitting reversed graphics and a scaler as the group canvases'.
    engine::Canvas& CreateWorldCanvas(bool isWorldSpace);
    /// Makes the group canvas "Group_{layerName}" for `layerInfo` under `canvasParent` (nullptr:
    /// the top of the active scene), drawn by `camera`.
    engine::Canvas& InitCanvas(const UILayer& layerInfo, const engine::Ref<engine::Camera>& camera,
                               engine::Transform* canvasParent);
    /// Frame task: loads `assetName`, clones it and shows it as form `formId`.
    engine::FrameTask LoadForm(std::string assetName, int formId);

    /// Makes the UI camera (depth 100, far clip plane from the layer table).
    void StartLogic() override;

private:
    // The entry of `formId`, or nullptr.
    static FormEntry* Find(int formId);
    // The live form of `formId`, or nullptr.
    static LBase_Form* LiveForm(int formId);

    engine::Ref<engine::Camera> mFrameCamera;
    engine::Ref<engine::Canvas> _worldCanvas;
};

}  // namespace lframe
