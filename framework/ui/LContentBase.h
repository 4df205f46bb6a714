// LContentBase: the common base of the content lists, which fill a UI area with copies of one
// widget template and bind them to a list of data items.
#pragma once

#include <any>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "core/FrameAction.h"
#include "core/LBehaviour.h"
#include "engine/assets/Event.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "ui/LBase_Widget.h"

namespace engine {
class RectTransform;
class ScrollRect;
class SceneObject;
}  // namespace engine

namespace lframe {

/// A content list. `ContentRect` is the area it fills (the scroll view's content); `WidgetId`
/// names the widget template, a resource id that the form module's id mapping
/// (LForm::ResIdToResPath) turns into an asset name. Init(n) loads the template and makes n
/// clones, each an LBase_Widget with `dataIndex` 0, 1, ... in load order; UpdateContentData
/// binds the data at any time, before or after loading. Each widget whose index lies within the
/// data is enabled and given its item; the others are disabled.
///
/// The variants differ in where the clones go and how the area is sized: LContentLoop (a fixed
/// pool recycled while scrolling), LContentLayout (stacked grid layouts), LContentLayout_Center
/// (spread evenly across), LNormalContent (one per empty slot).
///
/// Another Init destroys the widgets of the earlier load at once and stops a load still running.
///
/// Failures: without `ContentRect` the list disables itself with the warning "ContentRect not
/// set"; a `WidgetId` of 0 or less records an error stack trace and loads nothing; a template
/// that does not load is reported by the asset request and makes no widgets.
///
/// \code
///   // Normally set in data; in code, on an inactive object, before the creation hook runs.
///   contentObject->setActive(false);
///   auto& list = *contentObject->addComponent<lframe::LContentLoop>();
///   list.ContentRect = contentRect;
///   contentObject->setActive(true);
///   list.maxItems = 12;
///   list.ConstraintCount = 3;
///   list.UpdateContentData(&scores);     // std::vector<Score>
///   list.SetWidgetId(WidgetIds::ScoreRow, 0);
/// \endcode
class LContentBase : public LBehaviour {
public:
    engine::Ref<engine::RectTransform> ContentRect;
    int WidgetId = 0;
    /// The widget count the last Init asked for.
    int widgetSize = 1;
    /// Disables the enclosing scroll view.
    bool IsLimitScroll = false;
    /// Called for each new widget copy.
    FrameAction<LBase_Widget&> OnWidgetLoad;
    /// The bound data; absent until UpdateContentData.
    std::optional<std::vector<std::any>> mDataList;
    /// The widget copies, in load order (reordered by LContentLoop).
    std::vector<engine::Ref<LBase_Widget>> mWidgets;
    /// The scroll view that encloses ContentRect, and its rect.
    engine::Ref<engine::ScrollRect> mScroll;
    /// The normalized scroll position LContentLoop applies after loading.
    float mScrollPosition = 1.0f;
    engine::Ref<engine::RectTransform> mScrollRect;

    /// Sets WidgetId and calls Init(widgetCount).
    void SetWidgetId(int id, int widgetCount);
    template <class E>
    requires std::is_enum_v<E>
    void SetWidgetId(E id, int widgetCount) { SetWidgetId(static_cast<int>(id), widgetCount); }

    virtual void WrapContent(glm::vec2 value);
    /// Starts loading `size` widget copies.
    virtual void Init(int size);
    /// Places one new clone.
    virtual void SetParent(engine::SceneObject& obj);
    virtual void UpdateRectsize(int count);
    /// Binds `data` and refreshes the widgets; false, changing nothing, when `data` is absent.
    /// The content size is not recomputed.
    virtual bool UpdateContentData(const std::vector<std::any>* data);
    template <class T>
    bool UpdateContentData(const std::vector<T>* data) {
        if (data == nullptr)
            return UpdateContentData(static_cast<const std::vector<std::any>*>(nullptr));
        const std::vector<std::any> items(data->begin(), data->end());
        return UpdateContentData(&items);
    }
    virtual void OnWidgetLoadDone();
    /// Refreshes every widget from the data.
    virtual void OnUpdateData();

    /// Stores the position applied after loading; returns the list.
    LContentBase& SetScrollPosition(float val);
    /// The frame task behind Init.
    engine::FrameTask LoadWidget(int widgetId, int widgetAmount);
    /// Takes one new widget copy.
    void OnWidgetLoaded(engine::SceneObject& obj);

    /// The number of bound items (0 without data).
    [[nodiscard]] int DataCount() const noexcept;

protected:
    void OnLogicInit() override;
    void OnLogicDestroy() override;

    /// Enables `widget` with its item when its index lies within the data, else disables it.
    void UpdateWidget(LBase_Widget& widget);

private:
    void DestroyEarlierLoad();
    void SubscribeWrapContent();

    engine::FrameTaskHandle mLoadTask;
    // Every clone of the current load, widgets or not, for the next Init to remove.
    std::vector<engine::Ref<engine::SceneObject>> mClones;
    engine::Ref<engine::ScrollRect> mSubscribed;
    engine::Event<glm::vec2>::ListenerId mWrapListener = 0;
};

}  // namespace lframe
