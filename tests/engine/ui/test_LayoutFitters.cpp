// Content size fitters and aspect ratio fitters: the sizes they give their rect, and the
// rebuilds that keep them up to date.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace lframe::test {
namespace {

using engine::AspectMode;
using engine::FitMode;

// These tests put content size fitters and aspect ratio fitters on rects and check the sizes that
// come out. Each one builds a small canvas, lets step() run the pending layout, reads the rect,
// then changes a row, a text, a setting or the parent and steps again. A change has to be followed
// by step() before the rect is read. The list tests get their content from makeList and lengthen
// it with addRow.
class LayoutFitterTest : public UiFixture {
protected:
    /// A list's content pinned at its top: a column of `items` rows of min 20 and preferred 40,
    /// 5 apart with 10 padding at the top and bottom, and a vertical fitter.
    engine::RectTransform& makeList(int items, FitMode fit) {
        auto& canvas = makeCanvas("Canvas");
        // The height of 50 is just a starting value: with a preferred fit and five rows the fitter
        // makes it 240. The width of 200 has no fit set on it and has to survive.
        auto& content = makeRect("Content", canvas.sceneObject(), {200, 50});
        // With the pivot on the top edge, a change of height leaves that edge in place and moves
        // the bottom one.
        content.setPivot({0.5f, 1});
        auto& column = *content.sceneObject().addComponent<engine::VerticalLayoutGroup>();
        column.setPadding({0, 0, 10, 10});
        column.setSpacing(5);
        column.setChildForceExpandHeight(false);
        content.sceneObject().addComponent<engine::ContentSizeFitter>()->setVerticalFit(fit);
        for (int i = 0; i < items; ++i) addRow(content);
        return content;
    }
    static engine::RectTransform& addRow(engine::RectTransform& content) {
        // The row's own height of 1 differs from both the min and the preferred height, so it
        // can't be mistaken for either in the expected totals.
        auto& row = makeRect("Row", content.sceneObject(), {200, 1});
        auto& e = *row.sceneObject().addComponent<engine::LayoutElement>();
        e.minHeightValue = 20;
        e.preferredHeightValue = 40;
        return row;
    }
};

TEST_F(LayoutFitterTest, AListsContentGrowsAndShrinksWithItsItemsDownwardFromItsTop) {
    auto& content = makeList(5, FitMode::PreferredSize);
    step();
    // 20 of padding, 200 of rows and 20 of gaps make 240.
    EXPECT_FLOAT_EQ(content.rect().height, 20 + 5 * 40 + 4 * 5);
    const float top = content.worldCorners()[1].y;

    // The sixth row adds its 40 and one more gap of 5, which gives 285.
    addRow(content);
    step();
    EXPECT_FLOAT_EQ(content.rect().height, 20 + 6 * 40 + 5 * 5);
    EXPECT_FLOAT_EQ(content.worldCorners()[1].y, top);  // it grew downward
    // An inactive row drops out together with its gap, so 285 goes back to 240 although the object
    // still exists.
    content.transform().child(0).sceneObject().setActive(false);
    step();
    EXPECT_FLOAT_EQ(content.rect().height, 20 + 5 * 40 + 4 * 5);

    auto& fitter = *content.sceneObject().getComponent<engine::ContentSizeFitter>();
    fitter.setVerticalFit(FitMode::MinSize);
    step();
    // Five of the six rows are active, so the minimum is 20 + 100 + 20 = 140.
    EXPECT_FLOAT_EQ(content.rect().height, 20 + 5 * 20 + 4 * 5);
    // Unconstrained leaves the size as it is, and the width was never touched.
    fitter.setVerticalFit(FitMode::Unconstrained);
    // This makes six active rows, whose minimum would be 165. Finding 140 afterwards shows that
    // the fitter no longer writes the height.
    addRow(content);
    step();
    EXPECT_FLOAT_EQ(content.rect().height, 20 + 5 * 20 + 4 * 5);
    EXPECT_FLOAT_EQ(content.rect().width, 200);
}

TEST_F(LayoutFitterTest, ALabelFitsItsTextAndFollowsItWhenTheTextChanges) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Label", canvas.sceneObject(), {10, 10});
    auto& label = *rect.sceneObject().addComponent<engine::Text>();
    label.setFontSize(20);
    label.setText("short");
    auto& fit = *rect.sceneObject().addComponent<engine::ContentSizeFitter>();
    fit.setHorizontalFit(FitMode::PreferredSize);
    fit.setVerticalFit(FitMode::PreferredSize);
    step();
    // A copy, since the next step changes the rect and both widths are needed for the comparison.
    const engine::Rect shortText = rect.rect();
    // Text sizes depend on the font, so the bounds are loose, but both lie above the starting size
    // of 10 × 10.
    EXPECT_GT(shortText.width, 20.0f);
    EXPECT_GT(shortText.height, 15.0f);
    label.setText("a much longer text on one line");
    step();
    // The new text has 30 characters against 5, so more than twice the width holds without knowing
    // the glyph widths.
    EXPECT_GT(rect.rect().width, 2 * shortText.width);
    EXPECT_FLOAT_EQ(rect.rect().height, shortText.height);  // still one line
}

TEST_F(LayoutFitterTest, AnAspectRatioFitterKeepsItsRatioInEachMode) {
    struct Case {
        AspectMode mode;
        // Width divided by height: a width of 100 at 0.5 gives a height of 200, and a height of 50
        // at 3 gives a width of 150.
        float ratio;
        glm::vec2 size;
    };
    // In a 400 × 200 parent, from a 100 × 50 rect.
    const Case cases[] = {
        {AspectMode::None, 2, {100, 50}},
        {AspectMode::WidthControlsHeight, 0.5f, {100, 200}},
        {AspectMode::HeightControlsWidth, 3, {150, 50}},
        {AspectMode::FitInParent, 1, {200, 200}},
        {AspectMode::FitInParent, 4, {400, 100}},
        {AspectMode::EnvelopeParent, 1, {400, 400}},
        {AspectMode::EnvelopeParent, 4, {800, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Modes occur more than once in the table, so a failure needs the ratio as well to name
        // its row.
        SCOPED_TRACE(c.ratio);
        auto& canvas = makeCanvas("Canvas");
        auto& parent = makeRect("Parent", canvas.sceneObject(), {400, 200});
        auto& rect = makeRect("Picture", parent.sceneObject(), {100, 50});
        auto& fit = *rect.sceneObject().addComponent<engine::AspectRatioFitter>();
        fit.setAspectMode(c.mode);
        fit.setAspectRatio(c.ratio);
        step();
        EXPECT_EQ(rect.rect().size(), c.size);
        // The sum of two opposite corners is twice the centre, so equal sums mean equal centres.
        // The other modes make no such promise here.
        if (c.mode == AspectMode::FitInParent || c.mode == AspectMode::EnvelopeParent) {
            // Centred on the parent.
            EXPECT_EQ(rect.worldCorners()[0] + rect.worldCorners()[2],
                      parent.worldCorners()[0] + parent.worldCorners()[2]);
        }
        // Every row builds its own canvas, so the old one goes before the next step could update
        // it too.
        engine::destroyImmediate(canvas.sceneObject());
    }
}

TEST_F(LayoutFitterTest, AFittedRectFollowsItsParentsSize) {
    auto& canvas = makeCanvas("Canvas");
    auto& parent = makeRect("Parent", canvas.sceneObject(), {400, 200});
    auto& rect = makeRect("Picture", parent.sceneObject());
    auto& fit = *rect.sceneObject().addComponent<engine::AspectRatioFitter>();
    fit.setAspectMode(AspectMode::FitInParent);
    fit.setAspectRatio(16.0f / 9.0f);
    step();
    // The height is the limit here: 200 high gives about 355.6 wide, which still fits into 400.
    EXPECT_NEAR(rect.rect().width, 200 * 16.0f / 9.0f, 1e-3);
    // Only the parent changes, and the fitter isn't touched. Now the width is the limit, and 320
    // at 16:9 gives a height of 180.
    parent.setSizeDelta({320, 600});
    step();
    EXPECT_NEAR(rect.rect().width, 320, 1e-3);
    EXPECT_NEAR(rect.rect().height, 180, 1e-3);
    fit.setAspectRatio(0);  // clamped, not a division by zero
    step();
    EXPECT_FLOAT_EQ(fit.aspectRatio(), 0.001f);
    // At a ratio of 0.001 the full height of 600 needs a width of only 0.6, so the height fills
    // the parent.
    EXPECT_NEAR(rect.rect().height, 600, 1e-3);
}

}  // namespace
}  // namespace lframe::test
