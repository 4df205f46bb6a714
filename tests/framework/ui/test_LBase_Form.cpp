// The form base: showing and hiding through the canvas group, the tick timer, dependent
// objects, the close button, the root canvas, nested sorting canvases and name marking.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "FormTestSupport.h"
#include "core/LFrame.h"
#include "engine/object/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "time/LTimeInterval.h"

namespace lframe::test {
namespace {

using Journal = std::vector<std::string>;

// The journal is not a member of the fixture, so it is emptied here to keep entries of an earlier
// test out of the comparisons.
class LBaseFormTest : public FormFixture {
protected:
    LBaseFormTest() {
        StartFramework();
        gJournal.clear();
    }

    /// A group canvas of sorting order `order` with a form object "Shop" under it, inactive
    /// until `Activate`, so that fields can be set before the form is created.
    JournalForm& MakeForm(int order = 350) {
        group_ = engine::SceneObject::create("Group_Top");
        group_->addComponent<engine::Canvas>()->setSortingOrder(order);
        object_ = engine::SceneObject::create("Shop", group_.get());
        // Has to come before addComponent. On an active object the form would be created at once,
        // with its label, Depends and CloseButton still unset.
        object_->setActive(false);
        JournalForm& form = *object_->addComponent<JournalForm>();
        form.label = "shop";
        return form;
    }
    void Activate() { object_->setActive(true); }

    // Hold the objects for the length of the test. The reference returned by MakeForm is good only
    // until object_ is destroyed.
    engine::Ref<engine::SceneObject> group_;
    engine::Ref<engine::SceneObject> object_;
};

TEST_F(LBaseFormTest, ShowAndHideSwitchTheCanvasGroupAndTheFlagButNeverTheObject) {
    JournalForm& form = MakeForm();
    Activate();
    RunFrame();
    // Drops what creation and the first frame wrote, so that the cases see only their own entries.
    gJournal.clear();
    struct Case {
        bool show;
        Journal journal;
    };
    // Repeating a state runs the active hook again but not the subscriptions.
    const Case cases[] = {{false, {"shop:Register off", "shop:Active off"}},
                          {false, {"shop:Active off"}},
                          {true, {"shop:Register on", "shop:Active on"}},
                          {true, {"shop:Active on"}}};
    // The cases build on each other: the form starts out shown, the first case hides it, the
    // second repeats that state, and so on. Reordering them changes which ones journal a Register
    // entry.
    for (const Case& c : cases) {
        gJournal.clear();
        form.SetBehaviourActive(c.show);
        EXPECT_EQ(gJournal, c.journal);
        const engine::CanvasGroup& group = form.canvasGroup();
        EXPECT_FLOAT_EQ(group.alpha(), c.show ? 1.0f : 0.0f);
        EXPECT_EQ(group.interactable, c.show);
        EXPECT_EQ(group.blocksRaycasts, c.show);
        EXPECT_EQ(form.m_IsBehaviourEnable, c.show);
        EXPECT_TRUE(form.sceneObject().activeInHierarchy());
    }
    // Four switches still leave one group, so showing and hiding reuse the component instead of
    // adding another.
    EXPECT_EQ(form.sceneObject().getComponents<engine::CanvasGroup>().size(), 1u);

    gJournal.clear();
    // GoBack journals itself and then closes the form, which gives Register off and Active off.
    // CloseForm then meets a form already hidden and adds just a second Active off.
    form.GoBack();
    form.CloseForm();
    EXPECT_EQ(gJournal,
              (Journal{"shop:GoBack", "shop:Register off", "shop:Active off", "shop:Active off"}));
}

TEST_F(LBaseFormTest, TheTickTimerRunsWhileShownAndKeepsItsIntervalCount) {
    // Frames of 0.3 s: no frame ends on a whole second of real time, where the rounding of the
    // time since the start (which depends on how many frames the start-up took) would decide.
    constexpr float kFrame = 0.3f;
    // The tick of the first frame after a whole interval shows the seconds counted before it.
    const auto tick = [](int framesBefore, int count) {
        float second = 0.0f;
        for (int i = 0; i < framesBefore; ++i) second += kFrame;
        return fmt::format("shop:Tick {}/{}", second, count);
    };
    JournalForm& form = MakeForm();
    Activate();
    RunFrame();
    gJournal.clear();
    form.SetTickInterval(1.0f);
    EXPECT_EQ(gJournal, (Journal{"shop:Tick 0/0"}));  // at once, on a new timer
    for (int i = 0; i < 9; ++i) RunFrame(kFrame);
    EXPECT_EQ(JournalOf("shop"), (Journal{"shop:Tick 0/0", tick(3, 1), tick(6, 2)}));

    gJournal.clear();
    form.SetBehaviourActive(false);
    for (int i = 0; i < 12; ++i) RunFrame(kFrame);
    form.SetBehaviourActive(false);  // ended again
    EXPECT_EQ(gJournal, (Journal{"shop:Register off", "shop:Active off", "shop:Active off"}));

    gJournal.clear();
    form.SetBehaviourActive(true);  // counted seconds from 0 again, the count goes on
    for (int i = 0; i < 5; ++i) RunFrame(kFrame);
    EXPECT_EQ(gJournal, (Journal{"shop:Register on", "shop:Active on", tick(3, 3)}));

    LTimeInterval* timer = form.mTickInterval;
    ASSERT_NE(timer, nullptr);
    engine::destroy(*object_);
    RunFrame();
    EXPECT_FALSE(timer->Used);  // back in the time module's pool
    EXPECT_FALSE(timer->OnWorking);
}

TEST_F(LBaseFormTest, UIEffectsFollowTheFormAndSortJustAboveOrBelowItsCanvas) {
    JournalForm& form = MakeForm(350);
    auto glow = engine::SceneObject::create("Glow", object_.get());
    auto& glowRenderer = *glow->addComponent<engine::MeshRenderer>();
    auto spark = engine::SceneObject::create("Spark", glow.get());
    spark->setActive(false);
    auto& sparkRenderer = *spark->addComponent<engine::MeshRenderer>();
    auto badge = engine::SceneObject::create("Badge", object_.get());
    auto& badgeRenderer = *badge->addComponent<engine::MeshRenderer>();
    badgeRenderer.sortingOrder = 7;
    // Only Glow is listed as an effect; Spark is reached as its child. Badge has type NONE, so it
    // is switched along with the form but keeps its sorting order of 7.
    form.Depends = {DependInfo{.dependType = LDependType::UI_EFFECT, .obj = glow},
                    DependInfo{.dependType = LDependType::NONE, .obj = badge}};
    Activate();

    struct Case {
        bool show;
        int effectOrder;
    };
    // The root canvas has order 350, so effects sort at 350 + 1 while the form is shown and at 350
    // - 1 while it is hidden. The last case shows that the order is set afresh and does not drift.
    for (const Case c : {Case{true, 351}, Case{false, 349}, Case{true, 351}}) {
        SCOPED_TRACE(c.show);
        form.SetBehaviourActive(c.show);
        EXPECT_EQ(glow->activeSelf(), c.show);
        EXPECT_EQ(badge->activeSelf(), c.show);
        EXPECT_EQ(glowRenderer.sortingOrder, c.effectOrder);
        EXPECT_EQ(sparkRenderer.sortingOrder, c.effectOrder);  // inactive ones too
        EXPECT_EQ(badgeRenderer.sortingOrder, 7);              // not an effect
        // Only the listed object is switched. A child that was inactive by itself stays so,
        // although its renderer is given the new order.
        EXPECT_FALSE(spark->activeSelf());
    }
}

TEST_F(LBaseFormTest, TheCloseButtonClosesTheFormInPlaceOfRunTimeListeners) {
    JournalForm& form = MakeForm();
    auto close = engine::SceneObject::create("Close", object_.get());
    auto& button = *close->addComponent<engine::Button>();
    int earlier = 0;
    // Added before Activate, so the form's creation finds this listener and replaces it. The
    // single listener counted below is the one that closes the form.
    button.onClick.addListener([&earlier] { ++earlier; });
    form.CloseButton = &button;
    Activate();
    button.press();
    EXPECT_EQ(earlier, 0);
    EXPECT_FALSE(form.m_IsBehaviourEnable);
    EXPECT_EQ(button.onClick.listenerCount(), 1u);

    // A form without a close button is created all the same.
    auto other = engine::SceneObject::create("Other");
    // This object is active, so the form is created during addComponent, with CloseButton still
    // unset.
    other->addComponent<JournalForm>();
    EXPECT_TRUE(other->getComponent<JournalForm>()->m_IsBehaviourEnable);
}

TEST_F(LBaseFormTest, TheRootCanvasIsLookedUpOnceAndRemembered) {
    JournalForm& form = MakeForm();
    auto inner = engine::SceneObject::create("Panel", group_.get());
    inner->addComponent<engine::Canvas>();
    Activate();
    // Shop now sits under Panel, which sits under Group_Top. Both have a canvas, so the nearest
    // and the top-most one differ.
    object_->transform().setParent(&inner->transform(), false);
    engine::Canvas* root = form.RootCanvas();  // the top-most canvas, not the nearest
    EXPECT_EQ(root, group_->getComponent<engine::Canvas>());

    auto elsewhere = engine::SceneObject::create("Group_Main");
    elsewhere->addComponent<engine::Canvas>();
    object_->transform().setParent(&elsewhere->transform(), false);
    // The form has moved to another tree but still answers with the canvas found first.
    // Reparenting does not refresh the remembered root.
    EXPECT_EQ(form.RootCanvas(), root);

    auto loose = engine::SceneObject::create("Loose");
    EXPECT_EQ(loose->addComponent<JournalForm>()->RootCanvas(), nullptr);
}

TEST_F(LBaseFormTest, SetSortLayerRaisesAPartAboveTheRootCanvas) {
    JournalForm& form = MakeForm(150);
    auto part = engine::SceneObject::create("Offer", object_.get());
    Activate();
    form.SetSortLayer(5);
    // The offset counts from the root canvas: 150 + 2 = 152. The form's own canvas, by now at 155,
    // lies in between but does not enter into it.
    form.SetSortLayer(part.get(), 2);
    // A null object is accepted and changes nothing.
    form.SetSortLayer(nullptr, 2);
    struct Case {
        engine::SceneObject* object;
        int order;
        bool ignoreReversed;
    };
    // The two overloads set up the raycaster differently: the form's own ignores reversed
    // graphics, a part's does not.
    for (const Case c : {Case{&form.sceneObject(), 155, true}, Case{part.get(), 152, false}}) {
        SCOPED_TRACE(c.object->name());
        const auto* canvas = c.object->getComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(canvas->sortingOrder(), c.order);
        const auto* raycaster = c.object->getComponent<engine::GraphicRaycaster>();
        ASSERT_NE(raycaster, nullptr);
        EXPECT_EQ(raycaster->ignoreReversedGraphics, c.ignoreReversed);
    }
    form.SetSortLayer(8);  // the same canvas and raycaster again
    EXPECT_EQ(form.sceneObject().getComponents<engine::Canvas>().size(), 1u);
    // 150 + 8, not 155 + 8: a repeated call replaces the earlier offset instead of adding to it.
    EXPECT_EQ(form.sceneObject().getComponent<engine::Canvas>()->sortingOrder(), 158);
    EXPECT_EQ(form.sceneObject().getComponents<engine::GraphicRaycaster>().size(), 1u);
}

TEST_F(LBaseFormTest, SetNameSuffixMarksHiddenObjectsIgnoringCase) {
    auto object = engine::SceneObject::create("Shop(Clone)");
    struct Case {
        const char* before;
        bool isActive;
        const char* after;
    };
    // Hiding drops the clone ending and adds the mark, but leaves a name already marked as it is,
    // even in other letter case. Showing strips both endings, so a name made up of the mark alone
    // becomes empty.
    const Case cases[] = {{"Shop(Clone)", false, "Shop_Hide"},
                          {"Shop_Hide", false, "Shop_Hide"},
                          {"Shop_Hide", true, "Shop"},
                          {"Shop", true, "Shop"},
                          {"Shop_HIDE", false, "Shop_HIDE"},
                          {"Shop_hide(clone)", true, "Shop"},
                          {"_Hide", true, ""}};
    for (const Case& c : cases) {
        object->setName(c.before);
        LBase_Form::SetNameSuffix(object.get(), c.isActive);
        EXPECT_EQ(object->name(), c.after) << c.before << " " << c.isActive;
    }
    LBase_Form::SetNameSuffix(nullptr, false);
}

}  // namespace
}  // namespace lframe::test
