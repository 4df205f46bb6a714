/*
 * Loads widget clones asynchronously and binds them by index to a copy of the caller's data. Init
 * drops the previous load and starts LoadWidget, which parents and numbers the clones, waits for
 * the end of the frame, then subscribes to scrolling and calls OnWidgetLoadDone. UpdateContentData
 * refreshes just the widgets present at that moment; data given during a load is kept for a later
 * refresh. Layout is left to hooks that are empty here.
 */
#include "ui/LContentBase.h"

#include "core/LFrame.h"
#include "core/LFrameExtension_Callbacks.h"
#include "diagnostics/LDebug.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "resources/LAssetRequest.h"
#include "resources/LResource.h"
#include "ui/LForm.h"

namespace lframe {

ENGINE_COMPONENT(LContentBase) {
    type.field("ContentRect", &LContentBase::ContentRect)
        .field("WidgetId", &LContentBase::WidgetId)
        .field("IsLimitScroll", &LContentBase::IsLimitScroll)
        .field("mScrollPosition", &LContentBase::mScrollPosition);
}

void LContentBase::OnLogicInit() {
    if (!ContentRect) {
        setEnabled(false);
        engine::Log::warning("ContentRect not set");
        return;
    }
    // A list outside a ScrollRect leaves mScroll empty, and LoadWidget then skips UpdateRectsize
    // and the scroll subscription.
    mScroll = ContentRect->sceneObject().getComponentInParent<engine::ScrollRect>();
    if (engine::ScrollRect* scroll = mScroll.get()) {
        scroll->setEnabled(!IsLimitScroll);
        mScrollRect = scroll->sceneObject().getComponent<engine::RectTransform>();
    }
}

void LContentBase::OnLogicDestroy() {
    mLoadTask.stop();
    // The listener is removed from mSubscribed, the scroll it was really added to.
    if (engine::ScrollRect* scroll = mSubscribed.get())
        scroll->onValueChanged.removeListener(mWrapListener);
}

void LContentBase::SetWidgetId(int id, int widgetCount) {
    WidgetId = id;
    Init(widgetCount);
}

void LContentBase::WrapContent(glm::vec2) {}
void LContentBase::SetParent(engine::SceneObject&) {}
void LContentBase::UpdateRectsize(int) {}
void LContentBase::OnWidgetLoadDone() {}

void LContentBase::Init(int size) {
    widgetSize = size;
    // The id is checked before DestroyEarlierLoad, so a bad one leaves the current clones in
    // place.
    if (WidgetId <= 0) {
        LDebug::RecordErrorStackTrace();
        return;
    }
    DestroyEarlierLoad();
    mLoadTask = startTask(LoadWidget(WidgetId, size));
}

void LContentBase::DestroyEarlierLoad() {
    // A list reloaded keeps nothing of its earlier load: its widgets would still answer to
    // pointers and hold slots, and a load still under way would add a second set.
    mLoadTask.stop();
    for (const auto& clone : mClones)
        if (engine::SceneObject* obj = clone.get()) engine::destroyImmediate(*obj);
    mClones.clear();
    mWidgets.clear();
}

engine::FrameTask LContentBase::LoadWidget(int widgetId, int widgetAmount) {
    mWidgets.clear();
    const std::string assetName = LFrame::Form().GetResPath(widgetId);
    std::shared_ptr<LAssetRequest> request = LFrame::Resource().LoadAssetAsync(assetName);
    co_await *request;

    std::vector<engine::Ref<engine::SceneObject>> clones;
    // The clamp matters because a count of -1 cast to size_t would ask for an enormous
    // reservation.
    clones.reserve(static_cast<std::size_t>(std::max(widgetAmount, 0)));
    request->LoadAsset(&clones);
    for (const auto& clone : clones) {
        if (engine::SceneObject* obj = clone.get()) {
            // Clones without an LBase_Widget are kept here too, so that DestroyEarlierLoad can
            // remove them.
            mClones.push_back(clone);
            OnWidgetLoaded(*obj);
        }
    }
    if (mScroll) UpdateRectsize(widgetAmount);
    co_await engine::EndOfFrame{};

    // On a first load, scrolling cannot reach WrapContent before the clones are in place.
    if (mScroll) SubscribeWrapContent();
    OnWidgetLoadDone();
}

void LContentBase::SubscribeWrapContent() {
    // One subscription however often the list loads.
    if (mSubscribed == mScroll) return;
    if (engine::ScrollRect* old = mSubscribed.get())
        old->onValueChanged.removeListener(mWrapListener);
    mSubscribed = mScroll;
    mWrapListener = mScroll->onValueChanged.addListener(
        [self = engine::Ref<LContentBase>(this)](glm::vec2 value) {
            if (LContentBase* list = self.get()) list->WrapContent(value);
        });
}

void LContentBase::OnWidgetLoaded(engine::SceneObject& obj) {
    SetParent(obj);
    if (auto* widget = obj.getComponent<LBase_Widget>()) {
        // The number is the count of widgets so far, set before the callback so it can read it.
        // Clones without a widget use none: of three clones with the second lacking one, the
        // others get 0 and 1.
        widget->SetDataIndex(static_cast<int>(mWidgets.size()));
        LFrameExtension::DoFrameAction<LBase_Widget&>(OnWidgetLoad, *widget);
        mWidgets.emplace_back(widget);
    }
}

bool LContentBase::UpdateContentData(const std::vector<std::any>* data) {
    if (data == nullptr) return false;
    mDataList = *data;
    OnUpdateData();
    return true;
}

int LContentBase::DataCount() const noexcept {
    return mDataList ? static_cast<int>(mDataList->size()) : 0;
}

void LContentBase::UpdateWidget(LBase_Widget& widget) {
    const int index = widget.dataIndex();
    if (index >= 0 && index < DataCount()) {
        // Enabling comes first because a disabled widget has no data callback to receive the item.
        // With five widgets and three items, indices 0 to 2 are shown and 3 and 4 hidden.
        widget.SetEnable(true);
        widget.OnUpdateData((*mDataList)[static_cast<std::size_t>(index)]);
    } else {
        widget.SetEnable(false);
    }
}

void LContentBase::OnUpdateData() {
    for (const auto& widget : mWidgets)
        if (LBase_Widget* w = widget.get()) UpdateWidget(*w);
}

LContentBase& LContentBase::SetScrollPosition(float val) {
    // This only records the value; it does not move the ScrollRect.
    mScrollPosition = val;
    return *this;
}

}  // namespace lframe
