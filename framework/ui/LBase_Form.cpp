// LBase_Form: the form lifecycle, showing and hiding, dependent objects, the tick timer, nested
// sorting canvases and name marking.
#include "ui/LBase_Form.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "settings/LSetting.h"
#include "time/LTime.h"
#include "time/LTimeInterval.h"
#include "tools/LFrameExtension_Render.h"
#include "tools/LFrameExtension_SceneObject.h"
#include "tools/LFrameExtension_UI.h"

namespace lframe {

ENGINE_COMPONENT(LBase_Form) {
    type.field("FormLayer", &LBase_Form::FormLayer)
        .field("Conflict", &LBase_Form::Conflict)
        .field("CloseButton", &LBase_Form::CloseButton)
        .field("Depends", &LBase_Form::Depends)
        .operation("CloseForm", &LBase_Form::CloseForm)
        .operation("GoBack", &LBase_Form::GoBack);
}

namespace {

// The size test comes first because stepping back by a longer suffix would leave the start of
// `text`.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        // `std::tolower` is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Removes one occurrence at most: "A(Clone)(Clone)" keeps its first "(Clone)".
void DropSuffix(std::string& name, std::string_view suffix) {
    if (EndsWithIgnoringCase(name, suffix)) name.resize(name.size() - suffix.size());
}

}  // namespace

UILayer LBase_Form::LayerInfo() const {
    return LSetting::Form()->GetLayerInfo(FormLayer);
}

// Once found, the root is kept and the parents are not searched again while the reference holds. A
// failed search is not remembered, so a form placed under a canvas later still finds it.
engine::Canvas* LBase_Form::RootCanvas() {
    if (_rootCanvas) return _rootCanvas.get();
    engine::Canvas* nearest = sceneObject().getComponentInParent<engine::Canvas>();
    if (nearest == nullptr) return nullptr;
    _rootCanvas = &nearest->rootCanvas();
    return _rootCanvas.get();
}

engine::CanvasGroup& LBase_Form::canvasGroup() {
    if (auto* group = sceneObject().getComponent<engine::CanvasGroup>()) return *group;
    return *sceneObject().addComponent<engine::CanvasGroup>();
}

// Everything shown or hidden goes through here. `OnRegisterEvent` runs only when the state
// changes, after the flag is updated, so it can read the new state from `m_IsBehaviourEnable`. The
// other steps run on every call: showing a visible form again repeats `OnBehaviourActive` and
// starts the tick again, but does not register events twice.
void LBase_Form::SetBehaviourActive(bool isActive) {
    OnCanvasGroupActive(isActive);
    for (const DependInfo& depend : Depends) SetDependActive(depend, isActive);
    if (isActive != m_IsBehaviourEnable) {
        m_IsBehaviourEnable = isActive;
        OnRegisterEvent();
    }
    OnBehaviourActive(isActive);
    TickOnBehaviourActive(isActive);
}

// Hiding leaves the form's own object active. Alpha alone would make it invisible yet still able
// to take input, so the two input flags change with it.
void LBase_Form::OnCanvasGroupActive(bool isActive) {
    engine::CanvasGroup& group = canvasGroup();
    group.setAlpha(isActive ? 1.0f : 0.0f);
    group.interactable = isActive;
    group.blocksRaycasts = isActive;
}

void LBase_Form::SetDependActive(const DependInfo& depend, bool isActive) {
    LFrameExtension::DoSetActive(depend.obj, isActive);
    if (depend.dependType != LDependType::UI_EFFECT) return;
    // Without a canvas there is no order to sort against.
    const engine::Canvas* root = RootCanvas();
    if (root == nullptr) return;
    // Effects sort one step above the root canvas when shown and one below when hidden: a root
    // order of 10 gives 11 or 9.
    LFrameExtension::DoSetParticleSortLayer(depend.obj, root->sortingOrder() + (isActive ? 1 : -1));
}

// The interval is a plain pointer obtained from `LTime`, so `mTickOwner` is tested before it is
// used. A form that never called `SetTickInterval` has nothing to do here.
void LBase_Form::TickOnBehaviourActive(bool isActive) {
    if (mTickInterval == nullptr || !mTickOwner) return;
    if (isActive) {
        mTickInterval->Start();
    } else {
        mTickInterval->End();
    }
}

void LBase_Form::CloseForm() {
    SetBehaviourActive(false);
}

// The hook runs before hiding, so `OnFormGoBack` still sees the form in its current state.
void LBase_Form::GoBack() {
    OnFormGoBack();
    SetBehaviourActive(false);
}

// Later calls reconfigure the interval already held; a new one is fetched only when there is none
// or its owner is gone.
void LBase_Form::SetTickInterval(float val) {
    if (mTickInterval == nullptr || !mTickOwner) {
        LTime& time = LFrame::Time();
        mTickInterval = &time.GetInterval();
        mTickOwner = &time;
    }
    mTickInterval->SetInterval(val)
        .SetSecond(0.0f, ETime_UpdateType::Tick)
        .SetIntervalAction(FrameAction<float, float>::Bind(engine::Ref<LBase_Form>(this),
                                                           &LBase_Form::OnFormTick));
    // Ticking begins at once, whatever `m_IsBehaviourEnable` says; the next `SetBehaviourActive`
    // call starts or ends it to match.
    mTickInterval->PreStart();
    mTickInterval->Start();
}

engine::GraphicRaycaster& LBase_Form::RaiseAboveCanvas(engine::SceneObject& obj, int layer) {
    // The root is read first: a canvas added to a form that is under none would be its own root.
    const engine::Canvas* root = RootCanvas();
    const int rootOrder = root != nullptr ? root->sortingOrder() : 0;
    engine::Canvas* canvas = obj.getComponent<engine::Canvas>();
    if (canvas == nullptr) canvas = obj.addComponent<engine::Canvas>().get();
    canvas->overrideSorting = true;
    // `layer` is relative to the root: layer 5 under a root order of 100 gives 105. Without a root
    // it is used as it stands. The order is computed once, so a later change of the root's order
    // needs another call.
    canvas->setSortingOrder(layer + rootOrder);
    if (auto* raycaster = obj.getComponent<engine::GraphicRaycaster>()) return *raycaster;
    return *obj.addComponent<engine::GraphicRaycaster>();
}

void LBase_Form::SetSortLayer(int layer) {
    static_cast<void>(RaiseAboveCanvas(sceneObject(), layer));
}

// Unlike the overload for the form itself, this one skips a null or dead object and lets graphics
// facing away be hit.
void LBase_Form::SetSortLayer(engine::SceneObject* obj, int layer) {
    if (obj == nullptr || !obj->isAlive()) return;
    RaiseAboveCanvas(*obj, layer).ignoreReversedGraphics = false;
}

void LBase_Form::SetNameSuffix(engine::SceneObject* obj, bool isActive) {
    if (obj == nullptr || !obj->isAlive()) return;
    constexpr std::string_view hide = "_Hide";
    std::string name = obj->name();
    // "(Clone)" goes first so that "_Hide" can be matched at the end. "Shop(Clone)" becomes
    // "Shop_Hide" when hidden and "Shop" when shown; hiding twice does not add a second mark.
    DropSuffix(name, "(Clone)");
    if (isActive) {
        DropSuffix(name, hide);
    } else if (!EndsWithIgnoringCase(name, hide)) {
        name += hide;
    }
    obj->setName(std::move(name));
}

void LBase_Form::OnLogicInit() {
    if (CloseButton) {
        // The handler holds a `Ref` and tests it on each click, so a click arriving after the form
        // is gone does nothing.
        LFrameExtension::DoSetOnClick(CloseButton, [self = engine::Ref<LBase_Form>(this)] {
            if (self) self->CloseForm();
        });
    }
    OnFormInit();
}

void LBase_Form::OnLogicStart() {
    OnFormStart();
}

// `OnFormDestroy` runs while the interval is still available. `CleanUp` needs a living owner, but
// the pointer is cleared either way, so later tick calls find nothing to use.
void LBase_Form::OnLogicDestroy() {
    OnFormDestroy();
    if (mTickInterval != nullptr && mTickOwner) mTickInterval->CleanUp();
    mTickInterval = nullptr;
}

}  // namespace lframe
