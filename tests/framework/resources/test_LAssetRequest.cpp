// Asset requests and the loader: requests without a bundle, on a loaded bundle and disposed;
// clones, lists of clones and pooled objects; missing assets and wrong types; development mode
// on the project's loose files.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/assets/SceneAsset.h"
#include "resources/LAssetLoader.h"
#include "resources/LBundleMap.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class LAssetRequestTest : public ResourceFixture {};

TEST_F(LAssetRequestTest, AnAssetTheMapDoesNotKnowIsDoneAtOnceAndYieldsNothing) {
    // This asset is there to give the build something to pack; the test asks for a name outside
    // the map.
    AddText("solo/Note", "hello");
    StartWithBundles();
    auto request = Resource().LoadAssetAsync("nowhere/Nothing");
    // Code 0 marks a finished request. There is no bundle to wait for, so the request is complete
    // without a single frame being run.
    EXPECT_EQ(request->Code, 0);
    EXPECT_FALSE(request->keepWaiting());
    EXPECT_FALSE(request->BundleObject);
    EXPECT_FALSE(request->LoadAsset<engine::SceneObject>());
    EXPECT_EQ(log_.texts(engine::LogType::Warning),
              (Names{"bundleName not found nowhere/Nothing",
                     "LoadAsset Error assetName = nowhere/Nothing"}));
    // The failed lookup must not leave an empty entry behind in the bundle table.
    EXPECT_TRUE(TableNames().empty());
}

TEST_F(LAssetRequestTest,
       ARequestForALoadedBundleIsDoneAtCreationCountsAnotherUserAndRedoesADispose) {
    AddText("solo/Note", "hello");
    StartWithBundles();
    auto first = Resource().LoadAssetAsync("solo/Note");
    // The first request has to load the bundle, which takes frames. From here on the bundle is in
    // the table and later requests find it ready.
    RunUntil([&] { return first->IsDone(); });

    // No frame runs between construction and the checks. The request shares the bundle object of
    // the first one and raises its user count from 1 to 2; the third makes it 3.
    LAssetRequest second(Resource(), "solo/Note");
    EXPECT_EQ(second.Code, 0);
    EXPECT_EQ(second.BundleObject, first->BundleObject);
    EXPECT_EQ(second.BundleObject->DependCount, 2);
    LAssetRequest third("solo/Note");  // through the frame root
    EXPECT_EQ(third.BundleObject->DependCount, 3);

    // Dispose sets Code back to -1. The next IsDone call takes the request up again, finds the
    // bundle still loaded and returns Code to 0 without a frame.
    second.Dispose();
    EXPECT_EQ(second.Code, -1);
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(second.Code, 0);
}

TEST_F(LAssetRequestTest, LoadFormsCloneTemplatesFillListsAndReportWhatCannotBeHad) {
    AddTemplate("ui/Form", {});
    AddText("ui/Note", "hello");
    StartWithBundles();
    // The map names an asset that the bundle does not hold.
    const std::shared_ptr<LBundleMap> map = LSerialize::Load<LBundleMap>(false);
    // The change goes through the file: Save writes it and Load with true reads it back. The
    // assertion after it makes sure the lookup really knows the new name before the test relies on
    // it.
    map->mMaps.insert(map->mMaps.begin(), {"ui/Ghost", "ui.b"});
    map->Save(false);
    ASSERT_EQ(LSerialize::Load<LBundleMap>(true)->GetBundleName("ui/Ghost"), "ui.b");
    auto request = Resource().LoadAssetAsync("ui/Form");
    RunUntil([&] { return request->IsDone(); });

    // Each call makes a new clone, so the two results must be different objects.
    auto one = request->LoadAsset<engine::SceneObject>();
    auto two = request->LoadAsset<engine::SceneObject>();
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.get(), two.get());

    std::vector<engine::Ref<engine::SceneObject>> five;
    // The list's capacity, not its size, says how many clones are wanted: an empty list with room
    // for five comes back with five.
    five.reserve(5);
    request->LoadAsset(&five);
    ASSERT_EQ(five.size(), 5u);
    for (const auto& clone : five) EXPECT_TRUE(clone && clone->name() == "Form(Clone)");
    // A list with no capacity asks for nothing and stays empty, without a warning. Only the null
    // list below is reported.
    std::vector<engine::Ref<engine::SceneObject>> none;
    request->LoadAsset(&none);
    EXPECT_TRUE(none.empty());
    request->LoadAsset(nullptr);
    EXPECT_EQ(log_.texts(engine::LogType::Warning), (Names{"results is null "}));

    // A text is no template: its clones are absent entries.
    auto note = Resource().LoadAssetAsync("ui/Note");
    // The bundle is already loaded for the form, so this request needs no frames. The list is
    // still filled to its capacity of two, but with null references.
    std::vector<engine::Ref<engine::SceneObject>> notes;
    notes.reserve(2);
    note->LoadAsset(&notes);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_FALSE(notes[0] || notes[1]);

    log_.clear();
    // The map leads to a bundle that is loaded, so the failure comes from the bundle's contents
    // and not from the name lookup. Each failed load logs one error and one warning.
    auto ghost = Resource().LoadAssetAsync("ui/Ghost");
    EXPECT_FALSE(ghost->LoadAsset<engine::TextAsset>());
    EXPECT_FALSE(note->LoadAsset<engine::Sprite>());  // there, but not a sprite
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (Names{"Asset is null ui/Ghost", "Asset is null ui/Note"}));
    EXPECT_EQ(log_.texts(engine::LogType::Warning), (Names{"LoadAsset Error assetName = ui/Ghost",
                                                           "LoadAsset Error assetName = ui/Note"}));
}

TEST_F(LAssetRequestTest, LoadPoolObjectTakesTheClonesComponentAHolderOrTheGivenParent) {
    // Written by hand because AddTemplate gives its root a Holder, while this case needs the
    // pooled component on the template itself.
    writeText(assets_ / "pool/WithItem.template",
              R"({"root": {"name": "WithItem", "components": [{"type": "PoolItem"}]}})");
    AddTemplate("pool/Plain", {});
    StartWithBundles();
    auto withItem = Resource().LoadAssetAsync("pool/WithItem");
    auto plain = Resource().LoadAssetAsync("pool/Plain");
    RunUntil([&] { return withItem->IsDone() && plain->IsDone(); });

    // First case: the clone already carries the component, so that component is returned and no
    // extra object is made.
    engine::Ref<PoolItem> own = withItem->LoadPoolObject<PoolItem>();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->sceneObject().name(), "WithItem(Clone)");
    EXPECT_EQ(own->AssetName(), "pool/WithItem");

    engine::Ref<PoolItem> held = plain->LoadPoolObject<PoolItem>();
    ASSERT_TRUE(held);
    // Second case: the clone has no such component, so a new object named "Object" carries it and
    // the clone becomes its child.
    EXPECT_EQ(held->sceneObject().name(), "Object");
    ASSERT_EQ(held->transform().childCount(), 1u);
    EXPECT_EQ(held->transform().child(0).sceneObject().name(), "Plain(Clone)");
    EXPECT_EQ(held->AssetName(), "pool/Plain");

    auto parentObject = engine::SceneObject::create("Parent");
    PoolItem& parent = *parentObject->addComponent<PoolItem>();
    // Third case: the given parent is itself returned. It stands at x = 5, so a clone that kept
    // its world position would have a local x of -5 instead of 0.
    parentObject->transform().setLocalPosition({5, 0, 0});
    engine::Ref<PoolItem> result = plain->LoadPoolObject<PoolItem>(&parent);
    EXPECT_EQ(result.get(), &parent);
    EXPECT_EQ(parent.AssetName(), "pool/Plain");
    ASSERT_EQ(parentObject->transform().childCount(), 1u);
    const engine::Transform& clone = parentObject->transform().child(0);
    EXPECT_EQ(clone.localPosition(), glm::vec3(0.0f));  // local placement kept, not world

    auto missing = Resource().LoadAssetAsync("nowhere/Nothing");
    EXPECT_FALSE(missing->LoadPoolObject<PoolItem>());
}

class DevelopModeTest : public ResourceFixture {
protected:
    // The authoring flag is part of the engine's configuration, so it is set before the engine is
    // made. The settings file has to be written before StartFramework, which reads the load type
    // from it.
    void StartAuthoring(int loadType) {
        engine::EngineConfig config = defaultConfig();
        config.app.isAuthoring = true;
        makeEngine(config);
        writeText(root_.path() / "working/_Developer/AssetData/FrameSetting.json",
                  R"({"mAssetSetting": {"_AssetLoadType": )" + std::to_string(loadType) + "}}");
        StartFramework();
        ASSERT_TRUE(Frame().isFrameInitDone);
    }
    fs::path project_ = root_.path() / "working/Assets/BundleData";
};

TEST_F(DevelopModeTest, LooseProjectFilesLoadByTypeWithoutAnyBundle) {
    // Pointing assets_ at the project folder makes the Add helpers write straight into it. No
    // build follows, so whatever loads here comes from loose files.
    assets_ = project_;
    AddTemplate("ui/Login", {});
    AddImage("ui/Icon");  // a .png: tried before the .jpg beside it
    fs::copy_file(fs::path(LFRAME_DATA_DIR) / "BundleData/common/Backdrop.jpg",
                  project_ / "ui/Icon.jpg");
    writeText(project_ / "levels/Start.scene", R"({"objects": [{"name": "Sun"}]})");
    StartAuthoring(0);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);  // no manifest is looked for

    auto request = Resource().LoadAssetAsync("ui/Login");
    EXPECT_EQ(request->Code, 0);
    EXPECT_FALSE(request->BundleObject);
    engine::Ref<engine::SceneObject> login = request->LoadAsset<engine::SceneObject>();
    ASSERT_TRUE(login);
    // The result is a live clone, not the template read from the file, just as when loading from a
    // bundle.
    EXPECT_FALSE(login->isTemplate());
    EXPECT_EQ(login->name(), "Login(Clone)");

    engine::Ref<engine::Sprite> icon;
    ASSERT_TRUE(Resource().GetAsset("ui/Icon", icon));
    EXPECT_EQ(icon->textureSize(), glm::vec2(32, 16));  // the logo, not the backdrop
    // Neither a template nor an image: the scene file is the second try.
    EXPECT_TRUE(LAssetLoader::LoadAssetFromAssetDataBase<engine::SceneAsset>("levels/Start"));
    // Releasing an asset that came from a loose file finds no bundle to count down and must not
    // create a table entry.
    Resource().ReleaseAsset("ui/Login");
    EXPECT_TRUE(TableNames().empty());

    EXPECT_FALSE(Resource().LoadAssetAsync("ui/Missing")->LoadAsset<engine::SceneObject>());
    EXPECT_EQ(log_.texts(engine::LogType::Error), (Names{"Asset is null ui/Missing"}));
}

TEST_F(DevelopModeTest, OutsideTheAuthoringEnvironmentTheProjectFolderAnswersNothing) {
    assets_ = project_;
    AddTemplate("ui/Login", {});
    // The file is there, but the engine runs without the authoring flag, so both direct loaders
    // return null in spite of it.
    StartFramework();
    EXPECT_FALSE(LAssetLoader::LoadAssetEditor<engine::SceneObject>("ui/Login", {".template"}));
    EXPECT_FALSE(LAssetLoader::LoadAssetFromAssetDataBase<engine::SceneObject>("ui/Login"));
}

}  // namespace
}  // namespace lframe::test
