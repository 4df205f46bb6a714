// Test support for the content lists: a widget that shows an int, its templates in bundles, and
// a fixture that starts the framework with a canvas, an event system and a scroll view.
#pragma once

#include <vector>

#include "FormTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LBase_Widget.h"
#include "ui/LContentBase.h"

namespace lframe::test {

/// Shows an int item: `shown` is the last item its data callback took (-1 before any).
class CellWidget : public LBase_Widget {
public:
    int shown = -1;
    int invalids = 0;

    void OnDataInvalid() override { ++invalids; }

protected:
    void OnRegisterEvent() override;
};

/// Widget ids of the fixture's templates.
enum WidgetIds : int {
    CellId = 5,   ///< "forms/Cell": 100 x 100, an image and a CellWidget
    WideId = 6,   ///< "forms/Wide": 200 x 100, the same
    PlainId = 7,  ///< "forms/Plain": a rect without a widget component
};

/// The framework started on bundles of the widget templates, with an overlay canvas that takes
/// pointers, an event system and a 300 x 300 scroll view in the middle of an 800 x 600 screen
/// (its viewport masked, its content a child rect "Content").
class ContentFixture : public FormFixture {
protected:
    ContentFixture();

    /// A scroll view along one axis with inertia off, whose content is pinned at its top-left.
    void MakeScrollView(bool vertical);
    /// Runs frames until the list has `count` widgets and its load is over (at most `limit`).
    void RunUntilWidgets(const LContentBase& list, std::size_t count, int limit = 30);
    /// Every CellWidget under `root`, inactive ones too.
    static std::vector<CellWidget*> CellsUnder(const engine::SceneObject& root);
    /// The items 0 .. n-1.
    static std::vector<int> Items(int n);

    engine::ScrollRect* scroll_ = nullptr;
    engine::RectTransform* view_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
};

}  // namespace lframe::test
