// LBase_Widget: a form that a content list clones once per visible item and binds to one data
// item by index.
#pragma once

#include <any>
#include <functional>

#include "core/FrameAction.h"
#include "ui/LBase_Form.h"

namespace lframe {

/// One widget copy of a content list (LContentBase). `dataIndex` is the item of the list's data
/// it shows; the list calls SetEnable(true) and OnUpdateData(item) for an index within the data
/// and SetEnable(false) otherwise. A widget subclass registers its data callback in
/// OnRegisterEvent, so the callback is there exactly while the widget is enabled:
///
/// \code
///   class ScoreRow : public lframe::LBase_Widget {
///   protected:
///       void OnRegisterEvent() override {
///           RegisterEvent<Score>([this](const Score& s) { label_->setText(s.name); });
///       }
///   };
///   ENGINE_COMPONENT(ScoreRow) { type.base<lframe::LBase_Widget>(); }
/// \endcode
///
/// The widget keeps the last item it was given: a callback registered later (the widget's first
/// frame comes after the list's first binding) gets it at once, as data subscriptions do. An
/// item of another type than the callback takes is not passed on (the callback is skipped).
class LBase_Widget : public LBase_Form {
public:
    /// Grid cell of the widget in a wrap-around list.
    int RowIndex = 0;
    int ColIndex = 0;
    /// The data callback; present only while the widget is enabled.
    FrameAction<const std::any&> OnDataUpdate;

    [[nodiscard]] int dataIndex() const noexcept { return mDataIndex; }
    void SetDataIndex(int index) noexcept { mDataIndex = index; }

    /// Activates or deactivates the widget's object and shows or hides it as a form.
    void SetEnable(bool isEnable);
    /// Sets the data callback while the widget is enabled (and calls it with the last item given,
    /// if any), clears it while it is not.
    void RegisterEvent(FrameAction<const std::any&> callback);
    /// The same for a callback of the item type `T`.
    template <class T>
    void RegisterEvent(std::function<void(const T&)> callback) {
        RegisterEvent(Typed<T>(std::move(callback)));
    }
    /// Sets the data callback when `IsEnable`, clears it otherwise.
    void SetChangeEvent(FrameAction<const std::any&> callback, bool IsEnable);
    template <class T>
    void SetChangeEvent(std::function<void(const T&)> callback, bool IsEnable) {
        SetChangeEvent(Typed<T>(std::move(callback)), IsEnable);
    }
    /// Keeps `item` and calls the data callback with it (nothing without one).
    void OnUpdateData(const std::any& item);
    /// A widget without data (LContentLayout calls it); does nothing here.
    virtual void OnDataInvalid() {}

protected:
    using LBehaviour::RegisterEvent;

private:
    template <class T>
    static FrameAction<const std::any&> Typed(std::function<void(const T&)> callback) {
        return FrameAction<const std::any&>([callback = std::move(callback)](const std::any& item) {
            if (const T* value = std::any_cast<T>(&item)) callback(*value);
        });
    }

    int mDataIndex = 0;
    std::any mLastItem;
};

}  // namespace lframe
