// LBase_Form: the base component of every UI form. It shows and hides its form through a canvas
// group, keeps dependent objects in step, ticks while shown and raises parts above its canvas.
#pragma once

#include <vector>

#include "core/FrameAction.h"
#include "core/LBehaviour.h"
#include "engine/object/Ref.h"
#include "resources/DependInfo.h"
#include "settings/UILayer.h"
#include "ui/EUI_Conflict.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class SceneObject;
}  // namespace engine

namespace lframe {

class LTime;
class LTimeInterval;

/// A UI form: the component an object template of a form carries (data names it "LBase_Form",
/// with the fields "FormLayer", "Conflict", "CloseButton" and "Depends" and the operations
/// "CloseForm" and "GoBack"). Game forms derive from it, register with
/// `.base<lframe::LBase_Form>()`, and override the form hooks, all empty here:
/// - `OnFormInit` when the clone is created (its FormId is still 0);
/// - `OnFormStart` before its first frame;
/// - `OnFormTick(tickSecond, intervalCount)` from the tick timer (SetTickInterval);
/// - `OnFormGoBack` from GoBack; `OnFormDestroy` when the form's object is destroyed.
/// `OnBehaviourActive(isActive)` (from LBehaviour) runs on every show and hide, also when the
/// state does not change; `OnRegisterEvent` only when it does.
///
/// A form never deactivates its object: SetBehaviourActive switches the canvas group (alpha,
/// interaction, raycasts), the `Depends` objects, the logic flag m_IsBehaviourEnable and the tick
/// timer. The form module (LForm) opens forms by id, places them on their layer's group canvas
/// and shows them; a CloseButton closes the form (its run-time click listeners are replaced by
/// CloseForm when the clone is created, the listeners stored in the template stay).
///
/// An unknown FormLayer is reported by the layer lookup ("GetLayerInfo Error layer = {0}") each
/// time LayerInfo is read; nothing else here logs. Exceptions from the form hooks called by
/// SetBehaviourActive reach its caller; those of the created, first-frame and destroyed hooks
/// are logged by LBehaviour.
///
/// \code
///   class ShopForm : public lframe::LBase_Form {
///   protected:
///       void OnFormInit() override { SetTickInterval(1.0f); }   // refresh the offers each second
///       void OnFormTick(float seconds, float count) override { RefreshOffers(count); }
///       void OnBehaviourActive(bool shown) override { if (shown) PlayOpenSound(); }
///   };
///   ENGINE_COMPONENT(ShopForm) { type.base<lframe::LBase_Form>(); }
///   ...
///   lframe::LFrame::Form().ShowUI(FormIds::Shop);
/// \endcode
class LBase_Form : public LBehaviour {
public:
    /// The layer number; selects the layer record (LayerInfo).
    int FormLayer = 0;
    /// What showing this form closes.
    EUI_Conflict Conflict = EUI_Conflict::Custom;
    /// A button that closes the form; may be absent.
    engine::Ref<engine::Button> CloseButton;
    /// Objects whose visibility follows the form's (`obj`), re-sorted above or below the form's
    /// canvas when their `dependType` is UI_EFFECT.
    std::vector<DependInfo> Depends;
    /// A slot for form code; the base class never invokes it.
    FrameAction<bool> OnBehaviourActiveCallback;
    /// The tick timer, taken from the time module's pool by SetTickInterval and given back when
    /// the form is destroyed; nullptr before. Owned by the pool.
    LTimeInterval* mTickInterval = nullptr;

    /// The form id, set by the form module once the clone exists (0 before).
    [[nodiscard]] int FormId() const noexcept { return mFormId; }
    void SetFormId(int formId) noexcept { mFormId = formId; }
    /// The layer record for FormLayer from the settings' layer table, looked up on every read.
    [[nodiscard]] UILayer LayerInfo() const;
    /// The top-most canvas above the form (its group canvas once it is placed), remembered once
    /// found; nullptr while the form is under no canvas.
    [[nodiscard]] engine::Canvas* RootCanvas();
    /// The canvas group on the form's object, added when missing.
    [[nodiscard]] engine::CanvasGroup& canvasGroup();

    /// Shows or hides the form: canvas group, each of Depends, the logic flag (OnRegisterEvent
    /// when it changes), OnBehaviourActive, then the tick timer.
    void SetBehaviourActive(bool isActive);
    /// Alpha 1 or 0; interactable and blocking raycasts exactly when shown.
    void OnCanvasGroupActive(bool isActive);
    /// Activates or deactivates `depend.obj`; a UI_EFFECT's renderers (inactive ones too) sort at
    /// the root canvas's order + 1 when shown, - 1 when hidden (left alone without a canvas).
    void SetDependActive(const DependInfo& depend, bool isActive);
    /// Starts the tick timer when shown, ends it when hidden (nothing without one). A start sets
    /// the counted seconds back to 0; the interval count goes on.
    void TickOnBehaviourActive(bool isActive);
    /// Hides the form.
    void CloseForm();
    /// OnFormGoBack, then hides the form. The framework never calls it (a back key may).
    void GoBack();
    /// Calls OnFormTick every `val` seconds of real time while the form is shown, counting up
    /// from 0, and once at once with the current count and interval count. The timer is taken
    /// on the first call and reconfigured by later ones.
    void SetTickInterval(float val);
    /// Raises the form's own object: a canvas on it (got or added) sorts on its own at `layer` +
    /// the root canvas's order, and a raycaster (got or added) keeps it receiving pointers.
    void SetSortLayer(int layer);
    /// The same on `obj` (a part of the form); its raycaster also hits reversed graphics.
    void SetSortLayer(engine::SceneObject* obj, int layer);
    /// Marks `obj`'s name: a trailing "(Clone)" goes; then a trailing "_Hide" goes when
    /// `isActive`, else "_Hide" is appended unless the name ends with it (letter case ignored).
    static void SetNameSuffix(engine::SceneObject* obj, bool isActive);

protected:
    virtual void OnFormInit() {}
    virtual void OnFormStart() {}
    virtual void OnFormTick(float tickSecond, float intervalCount) {
        static_cast<void>(tickSecond);
        static_cast<void>(intervalCount);
    }
    virtual void OnFormGoBack() {}
    virtual void OnFormDestroy() {}

    /// Gives the CloseButton CloseForm as its only run-time listener, then OnFormInit.
    void OnLogicInit() override;
    /// OnFormStart.
    void OnLogicStart() override;
    /// OnFormDestroy, then the tick timer goes back to its pool.
    void OnLogicDestroy() override;

private:
    // Gives `obj` a canvas (got or added) sorting on its own at `layer` + the root canvas's
    // order, and a raycaster (got or added), which it returns.
    engine::GraphicRaycaster& RaiseAboveCanvas(engine::SceneObject& obj, int layer);

    int mFormId = 0;
    engine::Ref<engine::Canvas> _rootCanvas;
    // The module whose pool mTickInterval belongs to: once it is gone the timer is too.
    engine::Ref<LTime> mTickOwner;
};

}  // namespace lframe
