// A form with buttons and a scrolling list. The first scene's logic shows the shop form
// (assets/ui/Shop.template) through the framework's form module; the form binds 40 items to a
// content list (LContentLoop) that keeps 7 row widgets (assets/ui/Row.template) and gives them
// the items that come into view as the list scrolls. The rows, the Reverse button and the Close
// button answer clicks. data/Sessions/Session.txt clicks and scrolls through it headless.
#include <algorithm>
#include <string>
#include <vector>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "scenes/LBase_SceneLogic.h"
#include "ui/LBase_Form.h"
#include "ui/LBase_Widget.h"
#include "ui/LContentLoop.h"
#include "ui/LForm.h"

namespace {

enum FormId : int { kShopForm = 1, kRowWidget = 2 };

// Forms and the list's widget template are both named by id through the form module.
std::string formAsset(int id) {
    switch (id) {
        case kShopForm: return "ui/Shop";
        case kRowWidget: return "ui/Row";
        default: return {};
    }
}

struct Item {
    std::string name;
    int price = 0;
};

/// One row of the list: shows the item it is given, and logs it when clicked.
class RowWidget : public lframe::LBase_Widget {
public:
    engine::Ref<engine::Text> label;

    void Pick() { engine::Log::info("picked {0} for {1} coins", item_.name, item_.price); }

protected:
    // Registered while the widget is enabled: the list calls it with each item it gets.
    void OnRegisterEvent() override {
        RegisterEvent<Item>(std::function<void(const Item&)>([this](const Item& item) {
            item_ = item;
            if (label) label->setText(item.name + "\n" + std::to_string(item.price) + " coins");
        }));
    }

private:
    Item item_;
};

ENGINE_COMPONENT(RowWidget) {
    type.base<lframe::LBase_Widget>()
        .field("label", &RowWidget::label)
        .operation("Pick", &RowWidget::Pick);
}

/// The shop: a list of items, a Reverse button and a close button (the form's CloseButton).
class ShopForm : public lframe::LBase_Form {
public:
    engine::Ref<lframe::LContentLoop> list;

    void Reverse() {
        std::reverse(items_.begin(), items_.end());
        if (list) list->UpdateContentData(&items_);
        engine::Log::info("reversed: the list starts with {0}", items_.front().name);
        example::markScreenshot();  // the example's picture: the list, reversed
    }

protected:
    void OnFormInit() override {
        for (int i = 1; i <= 40; ++i) items_.push_back({"Item " + std::to_string(i), 10 * i});
    }
    void OnFormStart() override {
        if (!list) return;
        list->UpdateContentData(&items_);
        list->SetWidgetId(kRowWidget, 0);  // loads ui/Row once and makes the pool of rows
    }
    void OnBehaviourActive(bool shown) override {
        engine::Log::info("the shop is {0}", shown ? "shown" : "hidden");
    }

private:
    std::vector<Item> items_;  // the list keeps a pointer to it: it lives as long as the form
};

ENGINE_COMPONENT(ShopForm) {
    type.base<lframe::LBase_Form>()
        .field("list", &ShopForm::list)
        .operation("Reverse", &ShopForm::Reverse);
}

/// The first scene's logic (data/Scenes/Shop.scene).
class ShopScene : public lframe::LBase_SceneLogic {
protected:
    void OnSceneLogicStart() override {
        lframe::LForm& forms = lframe::LFrame::Form();
        forms.ResIdToResPath = lframe::FrameFunc<int, std::string>(&formAsset);
        forms.ShowUI(kShopForm);
    }
};

ENGINE_COMPONENT(ShopScene) {}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 600);
    engine::InputScriptPlayer session(engine::InputScript::load(
        std::filesystem::path(LFRAME_GAME_DATA_DIR) / "Sessions/Session.txt"));
    engine::Engine engine(example::exampleConfig(options));
    engine.input().addFeed(session);
    const int code = example::runFrames(engine, options);
    engine.input().removeFeed(session);
    engine.shutdown();
    return code;
}
