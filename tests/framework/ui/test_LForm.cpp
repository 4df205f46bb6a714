// The form module on form templates in real bundles: loading by id, group canvases from the
// layer table, conflict rules, closing and going back, scene changes, failures, the world
// canvas and switching the UI.
#include <algorithm>

#include <gtest/gtest.h>

#include "FormTestSupport.h"
#include "core/LFrame.h"
#include "engine/Engine.h"
#include "engine/object/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "scenes/LScenes.h"
#include "ui/LForm.h"

namespace lframe::test {
namespace {

// The numbers matter as well as the names: the interim scene's template opens form 1, the failure
// test expects "resId = 2" for Shop, and EnumIdsAreTheirNumbers repeats both. New ids belong at
// the end, where they shift none of these.
enum FormIds : int {
    Home = 1,
    Shop,
    Dialog,
    Hint,
    Top,
    GroupShop,
    AllShop,
    GroupHint,
    Plain,
    Lost,
    Odd,
    Unmapped,
    Hint2,
    Notice
};

// Packages one set of templates for all the tests and maps ids to them. Most differ only in layer
// and conflict rule, so a test picks the forms whose combination it needs.
class LFormTest : public FormFixture {
protected:
    // FormTemplate's optional last number is the conflict rule: left out, only the related form
    // closes (Custom); 1 closes the form's own group; 2 closes the forms of all groups but the
    // held ones. Plain has no form component, Odd names a layer outside the table, and Notice has
    // a button with a listener already on it.
    LFormTest() {
        Package({
            {"forms/Home.template", FormTemplate("Home", "home", MainLayer)},
            {"forms/Shop.template", FormTemplate("Shop", "shop", WindowLayer)},
            // A bundle of its own, so that showing it while the others are loaded still waits.
            {"dialogs/Dialog.template", FormTemplate("Dialog", "dialog", DialogLayer)},
            {"forms/Hint.template", FormTemplate("Hint", "hint", TipsLayer)},
            {"forms/Hint2.template", FormTemplate("Hint2", "hint2", TipsLayer)},
            {"forms/Top.template", FormTemplate("Top", "top", TopLayer)},
            {"forms/GroupShop.template", FormTemplate("GroupShop", "gshop", WindowLayer, 1)},
            {"forms/AllShop.template", FormTemplate("AllShop", "ashop", WindowLayer, 2)},
            {"forms/GroupHint.template", FormTemplate("GroupHint", "ghint", TipsLayer, 1)},
            {"forms/Plain.template", R"({"root": {"name": "Plain"}})"},
            {"forms/Notice.template", R"({"root": {"name": "Notice", "components": [
                {"type": "JournalForm", "id": 1, "fields": {"label": "notice", "FormLayer": 11,
                    "CloseButton": {"ref": 2}}}],
                "children": [{"name": "Close", "components": [{"type": "Image"},
                    {"type": "Button", "id": 2, "fields": {"onClick": [
                        {"target": {"ref": 1}, "operation": "GoBack"}]}}]}]}})"},
            {"forms/Odd.template", FormTemplate("Odd", "odd", 99)},
            {"scenes/Interim.scene", R"({"objects": [{"name": "Logic",
                "components": [{"type": "FormOpeningLogic", "fields": {"formId": 1}}]}]})"},
            {"scenes/Next.scene", R"({"objects": [{"name": "Logic",
                "components": [{"type": "FormOpeningLogic"}]}]})"},
        });
    }

    // Hides the base's Start and passes it the table from id to asset name. Two ids are set up to
    // fail: Lost maps to an asset that is not packaged, and Unmapped has no row at all.
    LForm& Start() {
        return FormFixture::Start({{Home, "forms/Home"},
                                   {Shop, "forms/Shop"},
                                   {Dialog, "dialogs/Dialog"},
                                   {Hint, "forms/Hint"},
                                   {Hint2, "forms/Hint2"},
                                   {Top, "forms/Top"},
                                   {GroupShop, "forms/GroupShop"},
                                   {AllShop, "forms/AllShop"},
                                   {GroupHint, "forms/GroupHint"},
                                   {Plain, "forms/Plain"},
                                   {Lost, "forms/Missing"},
                                   {Odd, "forms/Odd"},
                                   {Notice, "forms/Notice"}});
    }
    /// Shows every form of `ids` and waits until each is loaded.
    void ShowAll(LForm& forms, std::initializer_list<int> ids) {
        // Loads one form after the other, so the order of `ids` is the order of loading. Conflict
        // rules apply on the way: a form late in the list may hide earlier ones. A failed
        // assertion leaves only this helper, and the calling test goes on.
        for (int id : ids) {
            forms.ShowUI(id);
            ASSERT_NE(RunUntilLoaded(id), nullptr) << id;
        }
    }
    // The form has to be loaded, since FormOf gives null until then and is dereferenced here. A
    // loaded form hangs directly under its group canvas.
    static engine::Canvas* GroupOf(int formId) {
        engine::SceneObject* parent = FormOf(formId)->sceneObject().parent();
        return parent != nullptr ? parent->getComponent<engine::Canvas>() : nullptr;
    }
    // Asks for the active scene on each call, so after a scene change it gives the new scene's
    // root.
    static engine::SceneObject* UIRoot() {
        return &LFrame::Scenes().ActiveScene()->UIRoot()->sceneObject();
    }
};

TEST_F(LFormTest, TheUICameraDrawsToTheLayerTablesFarClipPlane) {
    LForm& forms = Start();
    const engine::Ref<engine::Camera>& camera = forms.FrameCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sceneObject().name(), "UI_Camera");
    EXPECT_EQ(camera->sceneObject().parent(), &forms.sceneObject());
    EXPECT_FLOAT_EQ(camera->depth, 100);
    // Beyond the farthest group canvas, which stands at a plane distance of 350 (Group_Main).
    EXPECT_FLOAT_EQ(camera->farClipPlane, 400);
    // 32 is 1 << 5, the bit of layer 5, which the group canvases are put on. The camera would not
    // draw them if the two differed.
    EXPECT_EQ(camera->cullingMask, 32);
}

TEST_F(LFormTest, ShowUILoadsAFormByIdAndRunsItsHooksInOrder) {
    LForm& forms = Start();
    forms.ShowUI(Shop);
    ASSERT_EQ(LForm::mFormDic.size(), 1u);  // an entry at once, without a form while loading
    EXPECT_EQ(FormOf(Shop), nullptr);
    LBase_Form* shop = RunUntilLoaded(Shop);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->FormId(), Shop);
    EXPECT_EQ(shop->sceneObject().name(), "Shop(Clone)");
    EXPECT_TRUE(IsShown(Shop));
    // One more frame after the load, so that the journal also holds what the clone does when it
    // starts, not only what its creation and showing wrote.
    RunFrame();
    // Created before its id was set; shown by the module; started before its first frame.
    EXPECT_EQ(JournalOf("shop"), (std::vector<std::string>{"shop:Init id=0", "shop:Active on",
                                                           "shop:Start", "shop:Register on"}));
    EXPECT_TRUE(shop->sceneObject().activeSelf());
}

TEST_F(LFormTest, EachSortIndexGetsOneGroupCanvasPlacedAndSortedByTheLayerTable) {
    LForm& forms = Start();
    // Shop loads before Dialog, so the canvas they share is made for Shop and Dialog has to find
    // it. That is why five forms end up on four canvases.
    ShowAll(forms, {Home, Shop, Hint, Top, Dialog});
    struct Case {
        int form;
        const char* canvas;
        int sortIndex;
        float planeDistance;
        int sortingOrder;
        bool held;
    };
    // Distance and order follow from the sort index: 50 + 100 * index and 350 - 100 * index. For
    // Shop, index 2 gives 250 and 150. Each pair adds up to 400, so a canvas nearer to the camera
    // also has the higher sorting order.
    const Case cases[] = {{Home, "Group_Main", 3, 350, 50, false},
                          {Shop, "Group_Window", 2, 250, 150, false},
                          {Dialog, "Group_Window", 2, 250, 150, false},  // Shop's: loaded first
                          {Hint, "Group_Tips", 1, 150, 250, true},
                          {Top, "Group_Top", 0, 50, 350, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        engine::Canvas* canvas = GroupOf(c.form);
        ASSERT_NE(canvas, nullptr);
        const engine::SceneObject& object = canvas->sceneObject();
        EXPECT_EQ(object.name(), c.canvas);
        // Held groups hang under the form module's own object, the others under the scene's
        // UIRoot. This is what lets held forms outlive a scene change.
        EXPECT_EQ(object.parent(), c.held ? &forms.sceneObject() : UIRoot());
        EXPECT_EQ(object.layer(), 5);
        EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->worldCamera.get(), forms.FrameCamera().get());
        EXPECT_FLOAT_EQ(canvas->planeDistance, c.planeDistance);
        EXPECT_EQ(canvas->sortingOrder(), c.sortingOrder);
        EXPECT_EQ(LForm::mCanvasDic.at(c.sortIndex).get(), canvas);
        const auto* raycaster = object.getComponent<engine::GraphicRaycaster>();
        ASSERT_NE(raycaster, nullptr);
        EXPECT_FALSE(raycaster->ignoreReversedGraphics);
    }
    EXPECT_EQ(GroupOf(Shop), GroupOf(Dialog));
    EXPECT_EQ(LForm::mCanvasDic.size(), 4u);
    EXPECT_EQ(forms.mFormRoot.get(), UIRoot());
}

TEST_F(LFormTest, TheGroupScalerMatchesTheScreensShapeWhenTheCanvasIsMade) {
    LForm& forms = Start();
    struct Case {
        int width, height;
        int form;
        float match;
    };
    // The screen is resized before ShowUI because the match is chosen as the canvas is made. The
    // two forms belong to different groups, so each case makes a new canvas: the upright 1080 x
    // 1920 gives 0, the wide 1920 x 1080 gives 1.
    for (const Case c : {Case{1080, 1920, Shop, 0.0f}, Case{1920, 1080, Home, 1.0f}}) {
        SCOPED_TRACE(c.width);
        engine::Screen::setSize(c.width, c.height);
        forms.ShowUI(c.form);
        ASSERT_NE(RunUntilLoaded(c.form), nullptr);
        const auto* scaler = GroupOf(c.form)->sceneObject().getComponent<engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution, glm::vec2(1920, 1080));
        EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::Expand);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
    }
    // Made once: a later change of shape leaves the match as it was.
    engine::Screen::setSize(1080, 1920);
    RunFrame();
    EXPECT_FLOAT_EQ(
        GroupOf(Home)->sceneObject().getComponent<engine::CanvasScaler>()->matchWidthOrHeight,
        1.0f);
}

TEST_F(LFormTest, ShowingALoadedFormReusesItsCloneAndRunsItsActiveHooksAgain) {
    LForm& forms = Start();
    ShowAll(forms, {Shop});
    LBase_Form* shop = FormOf(Shop);
    RunFrame();
    // Drops what the load wrote, so that the journal below holds the three calls alone.
    gJournal.clear();
    forms.ShowUI(Shop);  // shown already: shown again, no load
    forms.CloseUI(Shop);
    forms.ShowUI(Shop);
    EXPECT_EQ(FormOf(Shop), shop);
    EXPECT_TRUE(IsShown(Shop));
    // The first ShowUI finds the form shown and adds only "Active on". CloseUI adds "Register off"
    // and "Active off", and the second ShowUI adds "Register on" and "Active on". All of it is
    // written within the calls, before another frame runs.
    EXPECT_EQ(JournalOf("shop"),
              (std::vector<std::string>{"shop:Active on", "shop:Register off", "shop:Active off",
                                        "shop:Register on", "shop:Active on"}));
    // Two frames in which a load begun by mistake could finish and leave a second clone under the
    // group.
    RunFrame();
    RunFrame();
    int clones = 0;
    for (const engine::Transform* child : GroupOf(Shop)->transform().children())
        clones += child->sceneObject().name() == "Shop(Clone)" ? 1 : 0;
    EXPECT_EQ(clones, 1);
}

TEST_F(LFormTest, TheTemplatesCloseButtonKeepsItsOwnListenersAndClosesTheForm) {
    LForm& forms = Start();
    ShowAll(forms, {Notice});
    auto* close = FormOf(Notice)->CloseButton.get();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->sceneObject().name(), "Close");  // the clone's own button
    gJournal.clear();
    close->press();
    // The template's own GoBack listener runs first. The press closes the form twice in all: the
    // second close finds it hidden and repeats "Active off" without another "Register off", just
    // as CloseAll does with a hidden form.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"notice:GoBack", "notice:Register off",
                                                  "notice:Active off", "notice:Active off"}));
    EXPECT_FALSE(IsShown(Notice));
    forms.ShowUI(Notice);
    EXPECT_TRUE(IsShown(Notice));
}

TEST_F(LFormTest, EachConflictRuleClosesWhatItNames) {
    LForm& forms = Start();
    // With every form loaded beforehand, the ShowUI calls below take effect at once and no frame
    // has to run between a call and its checks.
    ShowAll(forms, {Home, Dialog, Hint, GroupShop, AllShop, GroupHint, Shop});
    struct Case {
        int form;
        std::vector<int> closed;  // of Home, Dialog, Hint, Shop
    };
    // Each rule form is loaded already, so the related form (Home) counts for Custom only.
    const Case cases[] = {{Shop, {Home}},
                          {GroupShop, {Dialog, Shop}},
                          {AllShop, {Home, Dialog, Shop}},  // Hint is held
                          {GroupHint, {Hint}}};             // a group closes held forms too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Opens again what the previous case closed. Shop comes last but has the Custom rule and
        // no related form here, so it closes none of the other three.
        for (int id : {Home, Dialog, Hint, Shop}) forms.ShowUI(id);
        // Home is passed as the related form in every case, to show which rules heed it.
        // GroupShop, for example, closes Dialog and Shop from its own Window group and leaves Home
        // open, while Shop closes Home alone.
        forms.ShowUI(c.form, Home);
        EXPECT_TRUE(IsShown(c.form));
        for (int id : {Home, Dialog, Hint, Shop}) {
            // Shop is both the form being shown and one of the four in the first case; the check
            // above has covered it.
            if (id == c.form) continue;
            const bool closed = std::find(c.closed.begin(), c.closed.end(), id) != c.closed.end();
            EXPECT_EQ(IsShown(id), !closed) << id;
        }
    }
}

TEST_F(LFormTest, TheRelatedFormOfAFormStillLoadingClosesAtOnce) {
    LForm& forms = Start();
    ShowAll(forms, {Home});
    forms.ShowUI(Shop, Hint);  // Hint never asked for: nothing to close, and no entry
    EXPECT_EQ(LForm::mFormDic.size(), 2u);
    ASSERT_NE(RunUntilLoaded(Shop), nullptr);

    forms.ShowUI(Dialog, Home);  // Home closes before Dialog is even loaded
    EXPECT_FALSE(IsShown(Home));
    // Still null, so the load is not done and it was the ShowUI call itself that closed Home. This
    // needs Dialog's separate bundle: from a bundle already loaded it might be there too soon.
    EXPECT_EQ(FormOf(Dialog), nullptr);
    ASSERT_NE(RunUntilLoaded(Dialog), nullptr);
    EXPECT_TRUE(IsShown(Dialog));
    EXPECT_TRUE(IsShown(Shop));  // Custom: nothing else closes
}

TEST_F(LFormTest, CloseUIHidesTheFormAndShowsTheRelatedOne) {
    LForm& forms = Start();
    ShowAll(forms, {Home, Shop});
    // Home is hidden first, so that the next call would give itself away by showing it again.
    forms.CloseUI(Home);
    forms.CloseUI(Top, Home);  // Top never asked for: nothing at all
    EXPECT_FALSE(IsShown(Home));
    // Gives a load started by mistake for Top the chance to go on before the checks.
    RunFrame();
    EXPECT_EQ(FormOf(Top), nullptr);
    EXPECT_EQ(LForm::mFormDic.size(), 2u);

    forms.CloseUI(Shop, Home);  // back from the shop to the home form
    EXPECT_FALSE(IsShown(Shop));
    EXPECT_TRUE(IsShown(Home));

    forms.CloseUI(Home);
    forms.ShowUI(Dialog);
    forms.CloseUI(Dialog, Home);  // still loading: the related form shows all the same
    EXPECT_TRUE(IsShown(Home));
    ASSERT_NE(RunUntilLoaded(Dialog), nullptr);
    EXPECT_TRUE(IsShown(Dialog));  // the load shows it when it is done
}

TEST_F(LFormTest, CloseAllAndCloseGroupHideAlsoHiddenFormsAndSpareTheirExceptions) {
    LForm& forms = Start();
    ShowAll(forms, {Home, Shop, Dialog, Hint});
    // Hidden beforehand, so that CloseAll meets a form that is already closed.
    forms.CloseUI(Home);
    RunFrame();
    gJournal.clear();

    forms.CloseAll(FormOf(Shop));
    // Home was hidden already and gets only "Active off"; Dialog was shown and gets both entries.
    // Shop is spared as the exception and Hint because its group is held.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"home:Active off", "dialog:Register off",
                                                  "dialog:Active off"}));
    EXPECT_TRUE(IsShown(Shop));
    EXPECT_TRUE(IsShown(Hint));  // held

    gJournal.clear();
    // The number is the group's sort index: 1 is Group_Tips, 2 is Group_Window. Unlike CloseAll,
    // CloseGroup closes held forms when their group is named.
    forms.CloseGroup(1, nullptr);  // the held group
    forms.CloseGroup(2, FormOf(Dialog));
    // Dialog is hidden by now, so without the exception it would have added a lone "dialog:Active
    // off". Its absence shows that it was spared.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"hint:Register off", "hint:Active off",
                                                  "shop:Register off", "shop:Active off"}));
    forms.CloseAll();
    EXPECT_FALSE(IsShown(Dialog));
}

TEST_F(LFormTest, FailuresLoadNothingAndCloseNothing) {
    LForm& forms = Start();
    ShowAll(forms, {Home});
    struct Case {
        int form;
        engine::LogType type;
        const char* message;
    };
    // Plain's asset loads, but its clone has no form component; Lost fails earlier, as no bundle
    // holds its asset.
    const Case cases[] = {
        {Plain, engine::LogType::Error, "LUIBase not found Plain(Clone)"},
        {Lost, engine::LogType::Warning, "bundleName not found forms/Missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log_.clear();
        forms.ShowUI(c.form);
        // A fixed number of frames, since there is no form to wait for.
        for (int i = 0; i < 10; ++i) RunFrame();
        EXPECT_TRUE(log_.contains(c.type, c.message));
        EXPECT_EQ(FormOf(c.form), nullptr);
        forms.CloseUI(c.form, 0);  // an entry without a form: nothing to hide
    }

    // No asset name: nothing is loaded, and the related form stays open.
    forms.ShowUI(Unmapped, Home);
    EXPECT_TRUE(IsShown(Home));
    // Takes away the whole lookup, where Unmapped above only lacked a row in it.
    forms.ResIdToResPath = {};
    log_.clear();
    forms.ShowUI(Shop, Home);
    EXPECT_TRUE(
        log_.contains(engine::LogType::Error, "GetResPath not override module = LForm resId = 2 "));
    EXPECT_TRUE(IsShown(Home));
    // Plain and Lost had an asset name and keep their entries although no form came. Unmapped and
    // the last Shop call had none and left no entry.
    EXPECT_EQ(LForm::mFormDic.size(), 3u);  // Home, Plain, Lost
}

TEST_F(LFormTest, AnUnknownLayerIsReportedAndGoesToTheFrontGroup) {
    LForm& forms = Start();
    forms.ShowUI(Odd);
    ASSERT_NE(RunUntilLoaded(Odd), nullptr);
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "GetLayerInfo Error layer = 99"));
    // The unknown layer falls back to sort index 0 with no name to append, hence the bare
    // "Group_". It takes that index's order, 350, the same as Group_Top.
    EXPECT_EQ(GroupOf(Odd)->sceneObject().name(), "Group_");
    EXPECT_EQ(GroupOf(Odd)->sortingOrder(), 350);
    EXPECT_EQ(LForm::mCanvasDic.count(0), 1u);
}

TEST_F(LFormTest, HeldFormsOutliveASceneChangeAndTheOthersLoadAnew) {
    LForm& forms = Start();
    LScenes& scenes = LFrame::Scenes();
    // 20 has to be the same number as InterimSceneId below; any other id, such as the 21 loaded
    // later, leads to the Next scene.
    scenes.ResIdToResPath = FrameFunc<int, std::string>(
        [](int id) -> std::string { return id == 20 ? "scenes/Interim" : "scenes/Next"; });
    scenes.InterimSceneId = 20;
    ShowAll(forms, {Shop, Hint});
    // Plain pointers will do for comparing later: the hint and its canvas hang under the form
    // module and are not destroyed with the scene.
    LBase_Form* hint = FormOf(Hint);
    engine::Canvas* tips = GroupOf(Hint);
    RunFrame();
    gJournal.clear();

    scenes.LoadScene(21, true);
    // Runs frames until the Next scene is active, 60 at most. The assertion below tells arriving
    // from running out of frames.
    for (int i = 0; i < 60 && engine_->activeScene().name() != "Next"; ++i) RunFrame();
    // One more frame lets the new scene's logic start, which is when the canvas table is emptied.
    RunFrame();
    ASSERT_EQ(engine_->activeScene().name(), "Next");
    // The shop went with the first scene as the interim scene came; the home form that the
    // interim scene opened was hidden by the switch before the interim scene went; the held hint
    // stayed as it was.
    EXPECT_EQ(JournalOf("shop"), (std::vector<std::string>{"shop:Destroy", "shop:Register off"}));
    EXPECT_EQ(JournalOf("home"),
              (std::vector<std::string>{"home:Init id=0", "home:Active on", "home:Start",
                                        "home:Register on", "home:Register off", "home:Active off",
                                        "home:Destroy"}));
    EXPECT_TRUE(JournalOf("hint").empty());
    EXPECT_EQ(FormOf(Shop), nullptr);
    EXPECT_EQ(FormOf(Home), nullptr);
    EXPECT_EQ(FormOf(Hint), hint);
    EXPECT_TRUE(IsShown(Hint));
    EXPECT_TRUE(LForm::mCanvasDic.empty());  // forgotten at the new logic's start

    forms.ShowUI(Shop);  // loads anew, onto a new group under the new scene's UIRoot
    ASSERT_NE(RunUntilLoaded(Shop), nullptr);
    EXPECT_EQ(GroupOf(Shop)->sceneObject().parent(), UIRoot());
    forms.ShowUI(Hint2);  // the held group is no longer found: a second one is made
    ASSERT_NE(RunUntilLoaded(Hint2), nullptr);
    EXPECT_NE(GroupOf(Hint2), tips);
    EXPECT_EQ(GroupOf(Hint2)->sceneObject().name(), "Group_Tips");
    EXPECT_EQ(GroupOf(Hint), tips);
}

TEST_F(LFormTest, TheWorldCanvasIsMadeOnceAndAnewAfterItsScene) {
    LForm& forms = Start();
    engine::Canvas& world = forms.GetWorldCanvas(true);
    EXPECT_EQ(&forms.GetWorldCanvas(false), &world);  // the argument counts only when made
    EXPECT_EQ(world.sceneObject().name(), "WorldSpaceUI");
    EXPECT_EQ(world.sceneObject().parent(), nullptr);
    // Without a parent, the canvas is a root object of the active scene and so goes when that
    // scene goes.
    EXPECT_EQ(&world.sceneObject().scene(), &engine_->activeScene());

    struct Case {
        bool isWorldSpace;
        engine::RenderMode mode;
        float dynamicPixelsPerUnit;
    };
    for (const Case c : {Case{true, engine::RenderMode::WorldSpace, 5.0f},
                         Case{false, engine::RenderMode::ScreenSpaceCamera, 1.0f}}) {
        SCOPED_TRACE(c.isWorldSpace);
        engine::Canvas& canvas = forms.CreateWorldCanvas(c.isWorldSpace);
        EXPECT_EQ(canvas.renderMode, c.mode);
        EXPECT_EQ(canvas.sortingOrder(), 2);
        EXPECT_FLOAT_EQ(canvas.planeDistance, 5.0f);
        EXPECT_EQ(canvas.sceneObject().layer(), 5);
        ASSERT_TRUE(canvas.worldCamera);
        EXPECT_EQ(canvas.worldCamera->sceneObject().name(), "WorldSpaceCamera");
        EXPECT_EQ(canvas.worldCamera->sceneObject().parent(), nullptr);
        // One below the UI camera's depth of 100.
        EXPECT_FLOAT_EQ(canvas.worldCamera->depth, 99);
        EXPECT_EQ(canvas.worldCamera->orthographic, !c.isWorldSpace);
        EXPECT_FALSE(
            canvas.sceneObject().getComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics);
        const auto* scaler = canvas.sceneObject().getComponent<engine::CanvasScaler>();
        EXPECT_FLOAT_EQ(scaler->dynamicPixelsPerUnit, c.dynamicPixelsPerUnit);
        EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution, glm::vec2(1920, 1080));
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
    }

    engine::destroy(world.sceneObject());  // gone with its scene
    // The destruction has taken effect after this frame. `world` refers to a destroyed canvas from
    // here on and must not be used.
    RunFrame();
    engine::Canvas& again = forms.GetWorldCanvas(false);
    // The mode proves that this is a new canvas, as the first was made with true. Comparing
    // addresses would prove less, since memory can be used again.
    EXPECT_EQ(again.renderMode, engine::RenderMode::ScreenSpaceCamera);
}

TEST_F(LFormTest, SetVisibleSwitchesTheUICameraAndLeavesTheFormsAlone) {
    LForm& forms = Start();
    ShowAll(forms, {Shop});
    forms.SetVisible(false);
    EXPECT_FALSE(forms.FrameCamera()->enabled());
    // The form object stays active, so switching the UI back on needs no ShowUI.
    EXPECT_TRUE(IsShown(Shop));
    forms.SetVisible(true);
    EXPECT_TRUE(forms.FrameCamera()->enabled());
}

TEST_F(LFormTest, EnumIdsAreTheirNumbers) {
    // A scoped enum does not convert to int by itself, so these calls go through the module's enum
    // overloads. The values have to match FormIds, as the checks use those.
    enum class Forms { None = 0, Home = 1, Shop = 2 };
    LForm& forms = Start();
    forms.ShowUI(Forms::Home);
    ASSERT_NE(RunUntilLoaded(Home), nullptr);
    forms.ShowUI(Forms::Shop, Forms::Home);
    EXPECT_FALSE(IsShown(Home));
    forms.CloseUI(Forms::Shop, Forms::Home);
    EXPECT_TRUE(IsShown(Home));
    forms.CloseUI(Forms::Home);
    EXPECT_FALSE(IsShown(Home));
}

}  // namespace
}  // namespace lframe::test
