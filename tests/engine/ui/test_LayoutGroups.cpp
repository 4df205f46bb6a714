// Horizontal and vertical layout groups: padding, spacing, alignment, control and expansion of
// the children's sizes, reverse order, and the sizes the groups report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace lframe::test {
namespace {

using engine::RectAxis;
using engine::TextAlignment;

/// A child's rect in its parent, measured from the parent's upper-left corner, y downward.
struct Placed {
    // The expected tables fill these by position, so their order matters.
    float left, top, width, height;
    // Compares floats exactly, which suits tables of whole numbers. The horizontal test has
    // fractions and compares field by field with a tolerance instead.
    friend bool operator==(const Placed&, const Placed&) = default;
};

// GoogleTest prints a failed comparison through this operator. It has to stay in the namespace of
// Placed to be found.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{" << p.left << ", " << p.top << ", " << p.width << ", " << p.height << "}";
}

// The child's rect is relative to its own pivot, and its local position puts that pivot into the
// parent's space, where y points up. For a parent rect of (-200, -50, 400, 100) and a child rect
// of (-25, -15, 50, 30) at (-165, 30), left is -165 - 25 + 200 = 10 and top is 50 - 45 = 5. The
// child's scale and rotation don't enter into it.
Placed placed(const engine::RectTransform& child) {
    const engine::Rect parent = child.parentRectValue();
    const engine::Rect own = child.rect();
    const glm::vec3 at = child.transform().localPosition();
    return {at.x + own.x - parent.x, parent.y + parent.height - (at.y + own.y + own.height),
            own.width, own.height};
}

/// What a table row sets on a group.
struct Settings {
    // Table rows fill this struct by position, so a field inserted in the middle would shift the
    // values of the existing rows. The offsets are given as left, right, top, bottom.
    engine::RectOffset padding;
    float spacing = 0;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Applies along the group's axis only. Control across it stays at the group's default, which
    // is why even uncontrolled children come out 30 high in the horizontal table.
    bool control = true;
    bool expand = false;
    bool expandAcross = false;
    bool reverse = false;
};

// makeGroup builds a new canvas on each call and lays the group out before returning, so a test
// can read the result through children() without a step. Tests that call it in a loop destroy the
// canvas after each round.
class LayoutGroupTest : public UiFixture {
protected:
    /// Under a `size` rect: three children with layout elements of min 20/40/20 and preferred
    /// 50/100/50 along the group's axis, min 10 and preferred 30 across it, each 60 × 60 itself.
    template <class Group>
    Group& makeGroup(glm::vec2 size, const Settings& s) {
        auto& canvas = makeCanvas("Canvas");
        auto& content = makeRect("Content", canvas.sceneObject(), size);
        auto& group = *content.sceneObject().addComponent<Group>();
        group.setPadding(s.padding);
        group.setSpacing(s.spacing);
        group.setChildAlignment(s.alignment);
        // A plain runtime condition, so both branches are compiled for both kinds of group, and
        // each kind must offer all the setters used below.
        const bool vertical = std::is_same_v<Group, engine::VerticalLayoutGroup>;
        if (vertical) {
            group.setChildControlHeight(s.control);
            group.setChildForceExpandHeight(s.expand);
            group.setChildForceExpandWidth(s.expandAcross);
        } else {
            group.setChildControlWidth(s.control);
            group.setChildForceExpandWidth(s.expand);
            group.setChildForceExpandHeight(s.expandAcross);
        }
        group.setReverseArrangement(s.reverse);
        // The sums are 80 for the minimum and 200 for the preferred sizes. The totals expected in
        // the tests rest on them.
        const float mins[] = {20, 40, 20};
        const float preferreds[] = {50, 100, 50};
        for (int i = 0; i < 3; ++i) {
            // 60 matches none of the min or preferred sizes, so a child whose size was left alone
            // is easy to tell apart.
            auto& child = makeRect("Child" + std::to_string(i), content.sceneObject(), {60, 60});
            auto& e = *child.sceneObject().addComponent<engine::LayoutElement>();
            (vertical ? e.minHeightValue : e.minWidthValue) = mins[i];
            (vertical ? e.preferredHeightValue : e.preferredWidthValue) = preferreds[i];
            (vertical ? e.minWidthValue : e.minHeightValue) = 10;
            (vertical ? e.preferredWidthValue : e.preferredHeightValue) = 30;
        }
        engine::LayoutRebuilder::forceRebuildLayoutImmediate(content);
        return group;
    }

    // Returns the children in sibling order, not in the order they are placed, so a reversed group
    // shows falling positions. Each child must have a RectTransform, as the pointer is used
    // unchecked.
    static std::vector<Placed> children(const engine::LayoutGroup& group) {
        std::vector<Placed> out;
        for (const engine::Transform* child : group.transform().children())
            out.push_back(placed(*child->sceneObject().getComponent<engine::RectTransform>()));
        return out;
    }
};

TEST_F(LayoutGroupTest, AHorizontalGroupPlacesItsChildrenInARow) {
    const engine::RectOffset pad{10, 20, 5, 5};
    struct Case {
        const char* what;
        // Only the width varies. The height is 100 for every row, which leaves 90 inside the
        // padding.
        float width;
        Settings settings;
        std::vector<Placed> expected;
    };
    // In the last row the children take 180 and the gaps 20 of the inner 370, and the remaining
    // 170 is split in three. Each share is 60 + 56.667 = 116.667 wide, and the child sits 28.333
    // into it: 10 + 28.333 = 38.333. The next share begins at 136.667, which puts its child at
    // 165.
    const Case cases[] = {
        {"preferred widths from the left, at the top, 10 apart",
         400,
         {pad, 10},
         {{10, 5, 50, 30}, {70, 5, 100, 30}, {180, 5, 50, 30}}},
        // 370 inside the padding, 220 taken: 75 free on each side; 90 high inside, 30 taken.
        {"the block centred both ways",
         400,
         {pad, 10, TextAlignment::MiddleCenter},
         {{85, 35, 50, 30}, {145, 35, 100, 30}, {255, 35, 50, 30}}},
        {"lower right",
         400,
         {pad, 10, TextAlignment::LowerRight},
         {{160, 65, 50, 30}, {220, 65, 100, 30}, {330, 65, 50, 30}}},
        // 150 beyond the preferred total, shared by three flexible children; across, the whole
        // inner height.
        {"expanded both ways",
         400,
         {pad, 10, TextAlignment::MiddleCenter, true, true, true},
         {{10, 5, 100, 90}, {120, 5, 150, 90}, {280, 5, 100, 90}}},
        {"reversed: the last child first",
         400,
         {pad, 10, TextAlignment::UpperLeft, true, false, false, true},
         {{180, 5, 50, 30}, {70, 5, 100, 30}, {10, 5, 50, 30}}},
        // 200 wide: min total 130, preferred 250, so each child goes 70/120 of the way.
        {"squeezed between min and preferred",
         200,
         {pad, 10},
         {{10, 5, 37.5f, 30}, {57.5f, 5, 75, 30}, {142.5f, 5, 37.5f, 30}}},
        // Sizes left alone: each child keeps its 60 units; expanded, each sits at the start of
        // its share (or the middle of it, centred).
        {"uncontrolled widths",
         400,
         {pad, 10, TextAlignment::UpperLeft, false},
         {{10, 5, 60, 30}, {80, 5, 60, 30}, {150, 5, 60, 30}}},
        {"uncontrolled and expanded, centred in their shares",
         400,
         {pad, 10, TextAlignment::UpperCenter, false, true},
         {{38.3333f, 5, 60, 30}, {165, 5, 60, 30}, {291.6667f, 5, 60, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& group = makeGroup<engine::HorizontalLayoutGroup>({c.width, 100}, c.settings);
        const std::vector<Placed> got = children(group);
        // Stops the test on a mismatch, since the loop indexes both vectors with the same counter.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The tolerance covers thirds such as 38.3333, which the table gives rounded.
            EXPECT_NEAR(got[i].left, c.expected[i].left, 1e-3) << i;
            EXPECT_NEAR(got[i].top, c.expected[i].top, 1e-3) << i;
            EXPECT_NEAR(got[i].width, c.expected[i].width, 1e-3) << i;
            EXPECT_NEAR(got[i].height, c.expected[i].height, 1e-3) << i;
        }
        // The parent of the group's object is the canvas, so the whole tree goes with it and
        // `group` must not be used afterwards.
        engine::destroyImmediate(*group.sceneObject().parent());
    }
}

TEST_F(LayoutGroupTest, AVerticalGroupPlacesItsChildrenInAColumn) {
    const engine::RectOffset pad{5, 5, 10, 20};
    struct Case {
        const char* what;
        Settings settings;
        std::vector<Placed> expected;
    };
    // The height inside the padding is 370 and the block takes 220, leaving 150. Aligned to the
    // bottom, the column starts at 10 + 150 = 160; expanded, each child gets 50 more. Across, 90
    // are free inside and 30 are used, so a centred child starts at 5 + 30 = 35.
    const Case cases[] = {
        {"preferred heights from the top, 10 apart",
         {pad, 10},
         {{5, 10, 30, 50}, {5, 70, 30, 100}, {5, 180, 30, 50}}},
        {"bottom, centred across",
         {pad, 10, TextAlignment::LowerCenter},
         {{35, 160, 30, 50}, {35, 220, 30, 100}, {35, 330, 30, 50}}},
        {"reversed",
         {pad, 10, TextAlignment::UpperLeft, true, false, false, true},
         {{5, 180, 30, 50}, {5, 70, 30, 100}, {5, 10, 30, 50}}},
        {"expanded",
         {pad, 10, TextAlignment::UpperLeft, true, true, true},
         {{5, 10, 90, 100}, {5, 120, 90, 150}, {5, 280, 90, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& group = makeGroup<engine::VerticalLayoutGroup>({100, 400}, c.settings);
        EXPECT_EQ(children(group), c.expected);
        engine::destroyImmediate(*group.sceneObject().parent());
    }
}

TEST_F(LayoutGroupTest, GroupsReportTheirChildrensTotalsPlusPaddingAndSpacing) {
    auto& row = makeGroup<engine::HorizontalLayoutGroup>({400, 100}, {{10, 20, 5, 5}, 10});
    engine::RectTransform& rect = row.rectTransform();
    // No step runs in this test, so the inputs are calculated by hand before they are read, and
    // again after the setting changes.
    engine::LayoutUtility::calculateLayoutInput(rect);
    // Along: 30 padding + 20 spacing + the sums; across: 10 padding + the largest child.
    EXPECT_FLOAT_EQ(engine::LayoutUtility::minSize(rect, RectAxis::Horizontal), 30 + 20 + 80);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::preferredSize(rect, RectAxis::Horizontal),
                    30 + 20 + 200);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::minSize(rect, RectAxis::Vertical), 10 + 10);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::preferredSize(rect, RectAxis::Vertical), 10 + 30);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::flexibleSize(rect, RectAxis::Horizontal), 0);
    row.setChildForceExpandWidth(true);
    engine::LayoutUtility::calculateLayoutInput(rect);
    // Each of the three expanded children counts as 1.
    EXPECT_FLOAT_EQ(engine::LayoutUtility::flexibleSize(rect, RectAxis::Horizontal), 3);

    // An inactive child and one that ignores layout are left out, and the others close up.
    row.setChildForceExpandWidth(false);
    // Expansion is off again by now; otherwise the one remaining child would take the whole inner
    // width of 370 instead of its preferred 50.
    row.transform().child(0).sceneObject().setActive(false);
    row.transform().child(1).sceneObject().getComponent<engine::LayoutElement>()->ignore = true;
    // `ignore` is a plain field that is written directly, so the layout is rebuilt explicitly
    // here.
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(rect);
    EXPECT_EQ(placed(*row.transform().child(2).sceneObject().getComponent<engine::RectTransform>()),
              (Placed{10, 5, 50, 30}));
    // One child is left, so there is no gap in the total.
    EXPECT_FLOAT_EQ(engine::LayoutUtility::preferredSize(rect, RectAxis::Horizontal), 30 + 50);
}

TEST_F(LayoutGroupTest, ASettingOrAChildChangeRebuildsTheGroupInTheNextFrame) {
    auto& row = makeGroup<engine::HorizontalLayoutGroup>({400, 100}, {{}, 0});
    // Settles the layout first, so that what moves later comes from the changes below.
    step();
    auto& third = *row.transform().child(2).sceneObject().getComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(placed(third).left, 150);
    row.setSpacing(5);
    EXPECT_FLOAT_EQ(placed(third).left, 150);  // waits for the canvas update
    step();
    // Two gaps of 5 lie before the third child: 150 + 10.
    EXPECT_FLOAT_EQ(placed(third).left, 160);

    // A new child at the front pushes the others along.
    auto& first = makeRect("New", row.sceneObject(), {60, 60});
    // The new child joins at the end and has to be moved to the front. `third` still refers to the
    // same child, which is now at index 3.
    first.transform().setSiblingIndex(0);
    first.sceneObject().addComponent<engine::LayoutElement>()->preferredWidthValue = 40;
    step();
    // The new child counts with its preferred 40 and not its own width of 60, which gives 205.
    EXPECT_FLOAT_EQ(placed(third).left, 40 + 5 + 50 + 5 + 100 + 5);
}

}  // namespace
}  // namespace lframe::test
