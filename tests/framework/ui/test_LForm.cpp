// The form module on form templates in real bundles: loading by id, group canvases from the
// layer table, conflict rules, closing and going back, scene changes, failures, the world
// canvas and switching the UI.
#include <gtest/gtest.h>

#include "FormTestSupport.h"
#include "core/LFrame.h"
#include "engine/frame/Engine.h"
#include "engine/object/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "scenes/LScenes.h"

namespace lframe::test {
namespace {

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
    Hint2
};

class LFormTest : public FormFixture {
protected:
    LFormTest() {
        Package({
            {"forms/Home.template", FormTemplate("Home", "home", MainLayer)},
            {"forms/Shop.template", FormTemplate("Shop", "shop", WindowLayer)},
            {"forms/Dialog.template", FormTemplate("Dialog", "dialog", DialogLayer)},
            {"forms/Hint.template", FormTemplate("Hint", "hint", TipsLayer)},
            {"forms/Hint2.template", FormTemplate("Hint2", "hint2", TipsLayer)},
            {"forms/Top.template", FormTemplate("Top", "top", TopLayer)},
            {"forms/GroupShop.template", FormTemplate("GroupShop", "gshop", WindowLayer, 1)},
            {"forms/AllShop.template", FormTemplate("AllShop", "ashop", WindowLayer, 2)},
            {"forms/GroupHint.template", FormTemplate("GroupHint", "ghint", TipsLayer, 1)},
            {"forms/Plain.template", R"({"root": {"name": "Plain"}})"},
            {"forms/Odd.template", FormTemplate("Odd", "odd", 99)},
            {"scenes/Interim.scene", R"({"objects": [{"name": "Logic",
                "components": [{"type": "PlainLogic"}]}]})"},
            {"scenes/Next.scene", R"({"objects": [{"name": "Logic",
                "components": [{"type": "PlainLogic"}]}]})"},
        });
    }
    ~LFormTest() override { engine::Screen::setSize(1280, 720); }

    LForm& Start() {
        return FormFixture::Start({{Home, "Home"},
                                   {Shop, "Shop"},
                                   {Dialog, "Dialog"},
                                   {Hint, "Hint"},
                                   {Hint2, "Hint2"},
                                   {Top, "Top"},
                                   {GroupShop, "GroupShop"},
                                   {AllShop, "AllShop"},
                                   {GroupHint, "GroupHint"},
                                   {Plain, "Plain"},
                                   {Lost, "Missing"},
                                   {Odd, "Odd"}});
    }
    /// Shows every form of `ids` and waits until each is loaded.
    void ShowAll(LForm& forms, std::initializer_list<int> ids) {
        for (int id : ids) {
            forms.ShowUI(id);
            ASSERT_NE(RunUntilLoaded(id), nullptr) << id;
        }
    }
    static engine::Canvas* GroupOf(int formId) {
        engine::SceneObject* parent = FormOf(formId)->sceneObject().parent();
        return parent != nullptr ? parent->getComponent<engine::Canvas>() : nullptr;
    }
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
    EXPECT_FLOAT_EQ(camera->farClipPlane, 400);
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
    RunFrame();
    // Created before its id was set; shown by the module; started before its first frame.
    EXPECT_EQ(JournalOf("shop"), (std::vector<std::string>{"shop:Init id=0", "shop:Active on",
                                                           "shop:Start", "shop:Register on"}));
    EXPECT_TRUE(shop->sceneObject().activeSelf());
}

TEST_F(LFormTest, EachSortIndexGetsOneGroupCanvasPlacedAndSortedByTheLayerTable) {
    LForm& forms = Start();
    ShowAll(forms, {Home, Shop, Hint, Top, Dialog});
    struct Case {
        int form;
        const char* canvas;
        int sortIndex;
        float planeDistance;
        int sortingOrder;
        bool held;
    };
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

}  // namespace
}  // namespace lframe::test
