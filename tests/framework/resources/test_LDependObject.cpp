// Dependent objects: clones under their nodes with the holder's layer, DependOnly entries, the
// callback, and a template whose data names its dependent objects.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/object/Scene.h"
#include "resources/LDependObject.h"

namespace lframe::test {
namespace {

class LDependObjectTest : public ResourceFixture {
protected:
    // A template of two objects on layers 3 and 4.
    engine::Ref<engine::SceneObject> Glow() {
        // Created in the template scene, so it serves as a source for clones. Its two objects have
        // different layers, which shows whether a layer change reaches the children too.
        auto glow = engine::SceneObject::create("Glow", engine_->templateScene());
        glow->setLayer(3);
        engine::SceneObject::create("Core", glow.get())->setLayer(4);
        return glow;
    }
};

TEST_F(LDependObjectTest, EntriesAreClonedUnderTheirNodesWithTheHoldersLayer) {
    StartEngine();
    auto button = engine::SceneObject::create("Button");
    button->setLayer(5);
    auto anchor = engine::SceneObject::create("Anchor", button.get());
    anchor->transform().setPosition({10, 0, 0});
    auto existing = engine::SceneObject::create("Existing");
    const auto glow = Glow();
    glow->transform().setLocalPosition({1, 2, 3});

    // With no entries at this point, creating the component clones nothing; all the work is left
    // to SetDependObjects.
    auto& depend = *button->addComponent<LDependObject>();  // created with no entries
    std::vector<DependInfo> infos(2);
    infos[0].dependObj = glow;
    infos[0].parentTrans = anchor;
    infos[1].dependObj = glow;
    infos[1].dependOperate = EDependOperate::DependOnly;
    // This entry already has an object and must keep it. A clone made in spite of DependOnly would
    // replace it.
    infos[1].obj = existing;
    std::vector<std::pair<std::string, std::string>> made;
    // The entries are changed in place: each new clone is stored in its entry's obj. The callback
    // gets the clone and its parent's name, and runs once here because only the first entry is
    // cloned.
    depend.SetDependObjects(infos, LDependObject::InstantiateCallback(
                                       [&](engine::SceneObject& clone, const std::string& parent) {
                                           made.emplace_back(clone.name(), parent);
                                       }));

    ASSERT_TRUE(infos[0].obj);
    EXPECT_EQ(infos[0].obj->parent(), anchor.get());
    EXPECT_EQ(infos[0].obj->transform().localPosition(), glm::vec3(1, 2, 3));
    // The button's layer 5 replaces the template's 3 on the clone's root and 4 on its child.
    EXPECT_EQ(infos[0].obj->layer(), 5);
    EXPECT_EQ(infos[0].obj->findChild("Core")->layer(), 5);
    EXPECT_EQ(infos[1].obj.get(), existing.get());  // DependOnly: not cloned
    EXPECT_EQ(made, (std::vector<std::pair<std::string, std::string>>{{"Glow(Clone)", "Anchor"}}));

    // With the switch off, the clone keeps the template's layers. The second call does not remove
    // the first clone: obj now points to the new one, and Anchor holds both.
    depend.IsSetLayerOnInstantiate = false;
    depend.SetDependObjects(infos, {});
    EXPECT_EQ(infos[0].obj->layer(), 3);
    EXPECT_EQ(infos[0].obj->findChild("Core")->layer(), 4);
    EXPECT_EQ(anchor->transform().childCount(), 2u);
}

TEST_F(LDependObjectTest, ATemplateThatNamesItsDependentsClonesThemWhenItsCopyIsCreated) {
    // The two templates are in different top folders and so go into different bundles, fx.b and
    // ui.b. The asset reference in Button makes the second depend on the first.
    writeText(assets_ / "fx/Glow.template", R"({"root": {"name": "Glow"}})");
    writeText(assets_ / "ui/Button.template", R"({"root": {"name": "Button", "layer": 5,
        "components": [{"type": "LDependObject", "fields": {"mDependInfos": [
            {"dependObj": {"asset": "fx/Glow"}, "parentTrans": {"ref": 3}}]}}],
        "children": [{"name": "Anchor", "id": 3}]}})");
    StartWithBundles();
    ASSERT_EQ(Resource().GetAllDependencies("ui.b"), (std::vector<std::string>{"fx.b"}));
    auto request = Resource().LoadAssetAsync("ui/Button");
    RunUntil([&] { return request->IsDone(); });

    engine::Ref<engine::SceneObject> button = request->LoadAsset<engine::SceneObject>();
    // SetDependObjects is not called in this test: the component clones its entries from the data
    // when the copy is created.
    ASSERT_TRUE(button);
    engine::SceneObject* anchor = button->findChild("Anchor");
    ASSERT_NE(anchor, nullptr);
    ASSERT_EQ(anchor->transform().childCount(), 1u);
    const engine::SceneObject& glow = anchor->transform().child(0).sceneObject();
    EXPECT_EQ(glow.name(), "Glow(Clone)");
    EXPECT_EQ(glow.layer(), 5);
    // The clone is recorded in the copy's entry. The template scene holds Glow, Button and Anchor,
    // so three objects; a clone made inside the template as well would raise that count to four.
    EXPECT_EQ(button->getComponent<LDependObject>()->mDependInfos.at(0).obj.get(), &glow);
    // The template itself runs nothing.
    EXPECT_EQ(engine_->templateScene().objectCount(), 3u);
}

}  // namespace
}  // namespace lframe::test
