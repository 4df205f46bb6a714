// The resource module and its bundle objects on real bundles built by `lframe bundle build`:
// chains and diamonds of dependencies, user counts and releases, failed and unsafe bundles,
// cycles, late opens, the path cache and its reload, and the start-up of the persistent data.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/assets/AssetBundle.h"
#include "resources/LBundleMap.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using State = EBundleLoadState;
using Names = std::vector<std::string>;

// The folder in an asset's name decides its bundle: top/Panel goes into top.b. A template that
// refers to an asset in another folder makes its bundle depend on that folder's bundle.
class LResourceTest : public ResourceFixture {};

// The references give top.b -> mid.b -> base.b. The test follows one request from the creation of
// its bundle objects, through the polls that open them from the far end, to the single release
// that takes all of them down.
TEST_F(LResourceTest, AChainLoadsDependenciesFirstOnPollsAndTheLastReleaseUnloadsItDownTheChain) {
    AddTemplate("top/Panel", {"mid/Card"});
    AddTemplate("mid/Card", {}, "base/Logo");
    AddImage("base/Logo");
    StartWithBundles();

    auto request = Resource().LoadAssetAsync("top/Panel");
    const auto top = Entry("top.b");
    const auto mid = Entry("mid.b");
    const auto base = Entry("base.b");
    ASSERT_TRUE(top && mid && base);
    // Code stays at -1 while the request is pending and reads 0 once it has succeeded. The bundle
    // objects and their links exist as soon as the request is made, before anything opens.
    EXPECT_EQ(request->Code, -1);
    EXPECT_EQ(top->Depends, (std::vector<std::shared_ptr<LBundleObject>>{mid}));
    EXPECT_EQ(mid->Depends, (std::vector<std::shared_ptr<LBundleObject>>{base}));
    EXPECT_TRUE(base->Depends.empty());
    // Each pair is direct users, then links from other bundles. The request counts only on top.b,
    // giving 1 and 0, while mid.b and base.b are each held by one link, giving 0 and 1.
    EXPECT_EQ((std::pair{top->DependCount, top->InternalDependCount}), (std::pair{1, 0}));
    EXPECT_EQ((std::pair{mid->DependCount, mid->InternalDependCount}), (std::pair{0, 1}));
    EXPECT_EQ((std::pair{base->DependCount, base->InternalDependCount}), (std::pair{0, 1}));
    EXPECT_EQ(LFrameAnalyse::mAssetBundleCount, 3);

    // Started depth first, and nothing moves without a poll.
    RunFrame();
    for (const auto& bundle : {top, mid, base})
        EXPECT_EQ(bundle->BundleLoadState, State::Bundle_Loading_Depend) << bundle->BundleName;
    // The first poll reaches the end of the chain: only the bundle without dependencies opens.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(base->BundleLoadState, State::Bundle_Loading);
    EXPECT_EQ(mid->BundleLoadState, State::Bundle_Loading_Depend);
    EXPECT_EQ(top->BundleLoadState, State::Bundle_Loading_Depend);

    // The condition itself drives the load: each IsDone call is a poll that moves the chain on, so
    // waiting on anything else would leave it where it is.
    RunUntil([&] { return request->IsDone(); });
    ASSERT_EQ(request->Code, 0);
    for (const auto& bundle : {top, mid, base})
        EXPECT_EQ(bundle->BundleLoadState, State::Bundle_Done) << bundle->BundleName;
    EXPECT_EQ(OpenBundles(), (Names{"base.b", "mid.b", "top.b"}));

    engine::Ref<engine::SceneObject> panel = request->LoadAsset<engine::SceneObject>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isTemplate());
    // The clone's references lead into the other bundles: the card comes from mid.b and its logo
    // from base.b. That is why those two must stay open for as long as top.b is used.
    const engine::Ref<engine::SceneObject> card = panel->getComponent<Holder>()->prefabs.at(0);
    ASSERT_TRUE(card);
    const engine::Ref<engine::Sprite> logo = card->getComponent<Holder>()->icon;
    ASSERT_TRUE(logo);

    // The one direct user goes from 1 to 0, so top.b unloads and gives up its link to mid.b. That
    // count also reaches 0, and the same step repeats for base.b.
    Resource().ReleaseAsset("top/Panel");
    EXPECT_TRUE(TableNames().empty());
    EXPECT_TRUE(OpenBundles().empty());
    EXPECT_FALSE(card);  // every asset went with its bundle
    EXPECT_FALSE(logo);
    EXPECT_TRUE(panel);  // the clone is the game's
    EXPECT_TRUE(top->Depends.empty());
    EXPECT_EQ(LFrameAnalyse::mAssetBundleCount, 0);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

// Both left.b and right.b depend on base.b, so the shared bundle must open once, carry one link
// for each of them, and survive until the last of those links is gone.
TEST_F(LResourceTest, ADiamondWaitsInOrderAndKeepsWhatADirectUserStillHolds) {
    AddTemplate("top/Panel", {"left/L", "right/R", "solo/S"});
    AddTemplate("left/L", {"base/B"});
    AddTemplate("right/R", {"base/B"});
    AddTemplate("solo/S", {});
    AddTemplate("base/B", {});
    StartWithBundles();

    auto topRequest = Resource().LoadAssetAsync("top/Panel");
    const auto base = Entry("base.b");
    // One link comes from left.b and one from right.b. The request for top.b is not counted here,
    // because it is a direct user of top.b alone.
    EXPECT_EQ(base->InternalDependCount, 2);
    ASSERT_EQ(Entry("top.b")->Depends.size(), 3u);
    // left waits for base, so the poll stops there: solo, ready to open, is not asked yet.
    EXPECT_FALSE(topRequest->IsDone());
    EXPECT_EQ(base->BundleLoadState, State::Bundle_Loading);
    EXPECT_EQ(Entry("solo.b")->BundleLoadState, State::Bundle_Loading_Depend);

    // A second request for a bundle that is already loading joins the existing object: left.b now
    // has one direct user besides the link from top.b.
    auto leftRequest = Resource().LoadAssetAsync("left/L");
    EXPECT_EQ(Entry("left.b")->DependCount, 1);
    RunUntil([&] { return topRequest->IsDone() && leftRequest->IsDone(); });
    EXPECT_EQ(OpenBundles(), (Names{"base.b", "left.b", "right.b", "solo.b", "top.b"}));

    // left keeps its direct user, and through its link base.
    Resource().ReleaseAsset("top/Panel");
    // Releasing top.b drops its three links. right.b and solo.b have no other holder and go, while
    // left.b still has its direct user. base.b loses only the link from right.b, so its count
    // falls from 2 to 1.
    EXPECT_EQ(TableNames(), (Names{"base.b", "left.b"}));
    EXPECT_EQ(OpenBundles(), (Names{"base.b", "left.b"}));
    EXPECT_EQ(base->InternalDependCount, 1);
    Resource().ReleaseAsset("left/L");
    EXPECT_TRUE(TableNames().empty());
    EXPECT_TRUE(OpenBundles().empty());
}

// The count belongs to the bundle and grows with each request or lookup, whether or not it
// succeeds. A caller that gives back only its successful lookups would keep the bundle open.
TEST_F(LResourceTest, GetAssetCountsAUserEvenWhenItCannotAnswerAndEveryUserMustBeGivenBack) {
    AddTemplate("ui/Form", {}, "ui/Icon");
    AddImage("ui/Icon");
    StartWithBundles();

    engine::Ref<engine::Sprite> icon;
    EXPECT_FALSE(Resource().GetAsset("ui/Icon", icon));
    const auto ui = Entry("ui.b");
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->DependCount, 1);
    EXPECT_EQ(ui->BundleLoadState, State::Bundle_Wait);  // a lookup does not start a bundle

    auto request = Resource().LoadAssetAsync("ui/Icon");
    EXPECT_EQ(ui->DependCount, 2);
    RunUntil([&] { return request->IsDone(); });
    ASSERT_TRUE(Resource().GetAsset("ui/Icon", icon));
    // A sprite is shared: the lookup and the request hand out the same object. A template is
    // cloned for each caller instead, as the two forms below show.
    EXPECT_EQ(icon.get(), request->LoadAsset<engine::Sprite>().get());
    engine::Ref<engine::SceneObject> first;
    engine::Ref<engine::SceneObject> second;
    ASSERT_TRUE(Resource().GetAsset("ui/Form", first));
    ASSERT_TRUE(Resource().GetAsset("ui/Form", second));
    EXPECT_NE(first.get(), second.get());  // a clone each time
    EXPECT_FALSE(first->isTemplate());

    engine::Ref<engine::TextAsset> wrongType;
    // The asset exists but is not a text asset, so the lookup fails with one error and one
    // warning, and still adds a user.
    EXPECT_FALSE(Resource().GetAsset("ui/Icon", wrongType));
    EXPECT_EQ(log_.texts(engine::LogType::Error), (Names{"Asset is null ui/Icon"}));
    EXPECT_EQ(log_.texts(engine::LogType::Warning), (Names{"LoadAsset Error assetName = ui/Icon"}));
    // The six users are the lookup before the load, the request, the icon lookup, the two form
    // lookups and the lookup with the wrong type. LoadAsset on the finished request adds none.
    EXPECT_EQ(ui->DependCount, 6);

    // Five of the six users are given back, which leaves one, so the bundle must still be open.
    for (int i = 0; i < 5; ++i) Resource().ReleaseAsset("ui/Icon");
    EXPECT_EQ(OpenBundles(), (Names{"ui.b"}));
    Resource().ReleaseAsset("ui/Form");  // the same bundle's user, whatever asset it took
    EXPECT_TRUE(OpenBundles().empty());
    // The sprite went with its bundle, so the reference now reads as empty although nobody reset
    // it.
    EXPECT_FALSE(icon);

    // Nothing left to give back, and names nobody knows: silently nothing.
    log_.clear();
    Resource().ReleaseAsset("ui/Icon");
    Resource().ReleaseAsset("nowhere/Nothing");
    engine::Ref<engine::Sprite> unknown;
    // A name that the map does not know has no bundle to count on, so the lookup adds no entry to
    // the table.
    EXPECT_FALSE(Resource().GetAsset("nowhere/Nothing", unknown));
    EXPECT_TRUE(TableNames().empty());
    EXPECT_TRUE(log_.messages().empty());
}

// An error counts as finished for the bundles that wait on it. Otherwise top.b would wait for ever
// on a file that cannot be opened.
TEST_F(LResourceTest, AFailedDependencyIsDoneInErrorAndItsDependentStillLoads) {
    AddTemplate("top/Panel", {"gone/G", "broken/B"});
    AddTemplate("gone/G", {});
    AddTemplate("broken/B", {});
    StartWithBundles();
    // The files are spoiled only after the start-up, so the map and the manifest still name both
    // bundles and top.b still links to them. One file is missing and the other is present but
    // unreadable, to cover both ways of failing.
    fs::remove(PackagedBundle("gone.b"));
    writeText(PackagedBundle("broken.b"), "not a zip archive at all");

    auto request = Resource().LoadAssetAsync("top/Panel");
    RunUntil([&] { return request->IsDone(); });
    EXPECT_EQ(Entry("gone.b")->BundleLoadState, State::Bundle_Error);
    EXPECT_EQ(Entry("broken.b")->BundleLoadState, State::Bundle_Error);
    EXPECT_TRUE(Entry("gone.b")->IsError());
    EXPECT_EQ(Entry("top.b")->BundleLoadState, State::Bundle_Done);
    EXPECT_EQ(log_.count(engine::LogType::Warning, "bundleLoad Error path = gone.b"), 1);
    EXPECT_EQ(log_.count(engine::LogType::Warning, "bundleLoad Error path = broken.b"), 1);

    engine::Ref<engine::SceneObject> panel = request->LoadAsset<engine::SceneObject>();
    ASSERT_TRUE(panel);
    const auto& prefabs = panel->getComponent<Holder>()->prefabs;
    // Both slots stay in the list and only their contents are empty, so the positions of the other
    // references would not shift.
    ASSERT_EQ(prefabs.size(), 2u);
    EXPECT_FALSE(prefabs[0]);  // what the failed bundles held reads as absent
    EXPECT_FALSE(prefabs[1]);

    // A bundle that never opened has nothing to unload: said, and released all the same.
    log_.clear();
    Resource().ReleaseAsset("top/Panel");
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (Names{"Unload Error broken.b", "Unload Error gone.b"}));
    EXPECT_TRUE(TableNames().empty());
}

// A link back to a bundle that is already being started is left out. With it, each bundle would
// wait for the other to open, and later each would keep the other's count above zero.
TEST_F(LResourceTest, ACycleIsBrokenAtTheBundleThatStartedItReportedOnceAndReleasedWhole) {
    // The bundles depend on each other, their assets do not: A needs B, C needs D.
    AddTemplate("a/A", {"b/B"});
    AddTemplate("a/D", {});
    AddTemplate("b/B", {});
    AddTemplate("b/C", {"a/D"});
    StartWithBundles();
    // The manifest does list the way back from b.b to a.b; it is the loading that leaves the link
    // out.
    ASSERT_EQ(Resource().GetAllDependencies("b.b"), (Names{"a.b"}));

    auto request = Resource().LoadAssetAsync("a/A");
    const auto a = Entry("a.b");
    const auto b = Entry("b.b");
    EXPECT_EQ(log_.texts(engine::LogType::Warning),
              (Names{"Bundle dependency cycle: a.b -> b.b -> a.b"}));
    // Only the link from a.b to b.b is kept. a.b therefore has no link count and lives by its
    // direct user alone, which lets one release bring down both.
    EXPECT_EQ(a->Depends, (std::vector<std::shared_ptr<LBundleObject>>{b}));
    EXPECT_TRUE(b->Depends.empty());
    EXPECT_EQ(a->InternalDependCount, 0);
    EXPECT_EQ(b->InternalDependCount, 1);
    RunUntil([&] { return request->IsDone(); });
    EXPECT_EQ(a->BundleLoadState, State::Bundle_Done);
    EXPECT_EQ(b->BundleLoadState, State::Bundle_Done);
    engine::Ref<engine::SceneObject> clone = request->LoadAsset<engine::SceneObject>();
    ASSERT_TRUE(clone);
    // Leaving out a link changes only the waiting and the counting. References between the assets
    // still resolve, because both bundles are open by the time the asset is taken.
    EXPECT_TRUE(clone->getComponent<Holder>()->prefabs.at(0));  // b/B, from the other bundle

    Resource().ReleaseAsset("a/A");
    EXPECT_TRUE(TableNames().empty());
    EXPECT_TRUE(OpenBundles().empty());

    // Met again from the other side: the same cycle, not reported again.
    auto fromB = Resource().LoadAssetAsync("b/C");
    RunUntil([&] { return fromB->IsDone(); });
    EXPECT_EQ(OpenBundles(), (Names{"a.b", "b.b"}));
    // The count covers the whole test: one warning from the first load and none from this one,
    // although the cycle was entered at b.b this time.
    EXPECT_EQ(log_.count(engine::LogType::Warning), 1);
    Resource().ReleaseAsset("b/C");
    EXPECT_TRUE(TableNames().empty());
}

// An open cannot be called back once it has begun, so its result may arrive when its object has
// left the table and another object of the same name has taken its place.
TEST_F(LResourceTest, AnOpenThatCompletesAfterTheReleaseIsClosedAndNeverReachesANewObject) {
    AddText("solo/Note", "hello");
    StartWithBundles();

    auto request = Resource().LoadAssetAsync("solo/Note");
    // This single poll begins the open. Without it the object would not yet be in the loading
    // state that the test needs.
    EXPECT_FALSE(request->IsDone());
    const auto released = Entry("solo.b");
    ASSERT_EQ(released->BundleLoadState, State::Bundle_Loading);
    Resource().ReleaseAsset("solo/Note");
    // There is no open bundle to unload yet, so the release reports an error, but it still takes
    // the entry out of the table.
    EXPECT_EQ(log_.texts(engine::LogType::Error), (Names{"Unload Error solo.b"}));
    EXPECT_TRUE(TableNames().empty());

    auto again = Resource().LoadAssetAsync("solo/Note");
    const auto fresh = Entry("solo.b");
    ASSERT_NE(fresh, released);
    RunUntil([&] { return again->IsDone(); });
    EXPECT_EQ(OpenBundles(), (Names{"solo.b"}));  // the late open closed itself
    // The late result does not touch the released object: its state stays at loading and its
    // Bundle stays empty. Anyone still holding that object must not wait for it to finish.
    EXPECT_EQ(released->BundleLoadState, State::Bundle_Loading);
    EXPECT_FALSE(released->Bundle);
    EXPECT_EQ(fresh->BundleLoadState, State::Bundle_Done);
    ASSERT_TRUE(again->LoadAsset<engine::TextAsset>());
    EXPECT_EQ(again->LoadAsset<engine::TextAsset>()->text(), "hello");
}

TEST_F(LResourceTest, CountsThatAreAlreadyZeroAndNamesNotInTheTableAreReportedAndLeftAlone) {
    AddText("solo/Note", "hello");
    StartWithBundles();
    // The flag chooses the count: true stands for a link from another bundle, false for a direct
    // user. This object starts with one link and no direct user.
    const auto bundle = Resource().GetBundleObject("x.b", true);
    // The direct count is already 0, so it is reported and not taken below zero.
    bundle->DecreaseDepend(false);
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (Names{"DecreaseDepend Error count = 0,name = x.b"}));
    EXPECT_EQ(TableNames(), (Names{"x.b"}));  // the link still holds it

    log_.clear();
    // The link count goes from 1 to 0, which triggers the unload. x.b was never opened, hence the
    // unload error, yet the entry is removed.
    bundle->DecreaseDepend(true);  // the last user
    EXPECT_EQ(log_.texts(engine::LogType::Error), (Names{"Unload Error x.b"}));
    EXPECT_TRUE(TableNames().empty());

    // A stale object released once more never takes out the newer one of its name.
    const auto newer = Resource().GetBundleObject("x.b", false);
    log_.clear();
    bundle->DecreaseDepend(true);
    // Three reports come from one call: the link count is already 0, there is no bundle to unload,
    // and the table entry now belongs to another object, so it is not removed.
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (Names{"DecreaseDepend Error InternalDependCount = 0,name = x.b", "Unload Error x.b",
                     "RemoveBundle Error x.b"}));
    EXPECT_EQ(Entry("x.b"), newer);

    log_.clear();
    Resource().RemoveBundle("nothing.b");
    EXPECT_EQ(log_.texts(engine::LogType::Error), (Names{"RemoveBundle Error nothing.b"}));
}

TEST_F(LResourceTest, ABundleNameThatLeavesItsDirectoryIsNeverJoinedAndEndsInError) {
    AddText("solo/Note", "hello");
    StartWithBundles();
    // Real bundles where joining the names would find them.
    fs::copy_file(PackagedBundle("solo.b"), root_.path() / "packaged/AssetData/evil.b");
    const std::string absolute = (root_.path() / "packaged/AssetData/abs.b").string();
    fs::copy_file(PackagedBundle("solo.b"), absolute);
    writeText(LDefine::FullPath::Persistent::BundleMapFilePath(),
              R"({"mMaps": [{"a": "bad/Up", "b": "../evil.b"}, {"a": "bad/Abs", "b": ")" +
                  absolute + R"("}]})");
    // The map was read during the start-up, so the rewritten file takes effect only through this
    // forced reload.
    LSerialize::Load<LBundleMap>(true);

    for (const std::string asset : {"bad/Up", "bad/Abs"}) {
        auto request = Resource().LoadAssetAsync(asset);
        // The first poll already answers, with no frame in between, since the name is refused
        // before any open begins.
        EXPECT_TRUE(request->IsDone()) << asset;
        EXPECT_TRUE(request->BundleObject->IsError()) << asset;
    }
    EXPECT_EQ(log_.texts(engine::LogType::Warning),
              (Names{"bundleLoad Error path = ../evil.b", "bundleLoad Error path = " + absolute}));
    // An empty path is the answer for a refused name, so callers must check for it before they use
    // the result.
    EXPECT_EQ(Resource().GetAssetBundleFullPath("../evil.b"), "");
    EXPECT_EQ(Resource().GetAssetBundleFullPath(absolute), "");
    // One frame passes so that an open begun by mistake would have time to show up.
    RunFrame();
    EXPECT_TRUE(OpenBundles().empty());
}

TEST_F(LResourceTest, ThePersistentCopyWinsTheChoiceIsKeptAndReloadChoosesAfresh) {
    AddText("ui/Note", "ui");
    AddText("common/Text", "common");
    // Building and starting are separate here because the persistent files must be in place before
    // the start-up looks for them.
    BuildAndPackage();
    // Keep the persistent tree across the start-up, as after an update; its map is the build's.
    writeText(root_.path() / "packaged/AssetData/FrameSetting.json",
              R"({"mAssetSetting": {"IsDevelopVersion": false}})");
    fs::create_directories(PersistentBundle(""));
    // Only ui.b gets a persistent copy, so common.b and the manifest bundle have to come from the
    // packaged files.
    fs::copy_file(out_ / "Bundle/ui.b", PersistentBundle("ui.b"));
    fs::create_directories(root_.path() / "persistent/AssetData/File");
    fs::copy_file(out_ / "File/BundleMap.json", LDefine::FullPath::Persistent::BundleMapFilePath());
    StartFramework();
    ASSERT_TRUE(Resource().mAssetBundleManifest);

    const std::string persistentUi = PersistentBundle("ui.b").generic_string();
    const std::string packagedCommon = PackagedBundle("common.b").generic_string();
    EXPECT_EQ(Resource().GetAssetBundleFullPath("ui.b"), persistentUi);
    EXPECT_EQ(Resource().GetAssetBundleFullPath("common.b"), packagedCommon);
    EXPECT_EQ(Resource().GetAssetBundleFullPath("Bundle.b"),
              PackagedBundle("Bundle.b").generic_string());
    auto request = Resource().LoadAssetAsync("ui/Note");
    RunUntil([&] { return request->IsDone(); });
    ASSERT_TRUE(Entry("ui.b")->Bundle);
    // The path of the opened bundle is compared too, so the chosen file is shown to be the one
    // really loaded.
    EXPECT_EQ(Entry("ui.b")->Bundle->path().generic_string(), persistentUi);

    // Once chosen, a name keeps its file for the run...
    fs::remove(PersistentBundle("ui.b"));
    fs::copy_file(out_ / "Bundle/common.b", PersistentBundle("common.b"));
    fs::copy_file(out_ / "Bundle/Bundle.b", PersistentBundle("Bundle.b"));
    // The persistent ui.b no longer exists, yet its path is still returned: the answer comes from
    // the remembered choice and not from a new look at the disk. In the same way common.b ignores
    // its new persistent copy.
    EXPECT_EQ(Resource().GetAssetBundleFullPath("ui.b"), persistentUi);
    EXPECT_EQ(Resource().GetAssetBundleFullPath("common.b"), packagedCommon);

    // ...until a reload after an update, which also reads the new map. Loaded bundles stay.
    writeText(LDefine::FullPath::Persistent::BundleMapFilePath(),
              R"({"mMaps": [{"a": "ui/Renamed", "b": "ui.b"}]})");
    const auto loaded = Entry("ui.b");
    // The reload is a coroutine that needs frames to finish, so the new paths may be checked only
    // when its handle stops running.
    const engine::FrameTaskHandle reload = Resource().LoadAssetCoroutine(Resource().Reload());
    RunUntil([&] { return !reload.isRunning(); });
    // The two choices swap: ui.b has lost its persistent copy and falls back to the packaged one,
    // while common.b and the manifest bundle now have persistent copies, which win.
    EXPECT_EQ(Resource().GetAssetBundleFullPath("ui.b"), PackagedBundle("ui.b").generic_string());
    EXPECT_EQ(Resource().GetAssetBundleFullPath("common.b"),
              PersistentBundle("common.b").generic_string());
    EXPECT_EQ(Resource().GetAssetBundleFullPath("Bundle.b"),
              PersistentBundle("Bundle.b").generic_string());
    EXPECT_TRUE(Resource().mAssetBundleManifest);
    EXPECT_EQ(LSerialize::Load<LBundleMap>(false)->GetBundleName("ui/Renamed"), "ui.b");
    // The new map replaces the old one instead of adding to it, so a name that is missing from the
    // new file is no longer known.
    EXPECT_EQ(LSerialize::Load<LBundleMap>(false)->GetBundleName("ui/Note"), "");
    EXPECT_EQ(Entry("ui.b"), loaded);
    EXPECT_EQ(loaded->BundleLoadState, State::Bundle_Done);
}

TEST_F(LResourceTest, WithoutTheManifestBundleTheStartUpSaysSoAndBundlesLoadWithoutDependencies) {
    AddTemplate("top/Panel", {"mid/Card"});
    AddTemplate("mid/Card", {});
    BuildAndPackage();
    // Bundle.b holds the manifest, which is the source of the dependency lists. The bundles
    // themselves stay in place.
    fs::remove(PackagedBundle("Bundle.b"));
    StartFramework();
    ASSERT_TRUE(Frame().isFrameInitDone);  // nothing stops the start-up
    // The message says that the resource bundles have not been packaged yet.
    EXPECT_EQ(log_.texts(engine::LogType::Error),
              (Names{"看到这个错误说明资源包还没有打包！！！！！！"}));
    EXPECT_FALSE(Resource().mAssetBundleManifest);
    EXPECT_TRUE(Resource().GetAllDependencies("top.b").empty());

    auto request = Resource().LoadAssetAsync("top/Panel");
    RunUntil([&] { return request->IsDone(); });
    // With no dependency list, mid.b is never asked for and gets no entry. top.b waits for nothing
    // and opens alone.
    EXPECT_EQ(TableNames(), (Names{"top.b"}));
    EXPECT_EQ(Entry("top.b")->BundleLoadState, State::Bundle_Done);
}

TEST_F(LResourceTest, CleanUpForgetsTheTableSoTheNextRequestOpensTheFileAgain) {
    AddText("solo/Note", "hello");
    StartWithBundles();
    auto request = Resource().LoadAssetAsync("solo/Note");
    RunUntil([&] { return request->IsDone(); });
    const auto forgotten = Entry("solo.b");

    // CleanUp drops the entries without unloading, so objects held elsewhere keep both their state
    // and their counts.
    Resource().CleanUp();
    EXPECT_TRUE(TableNames().empty());
    EXPECT_EQ(LFrameAnalyse::mAssetBundleCount, 0);
    EXPECT_EQ(forgotten->BundleLoadState, State::Bundle_Done);  // still loaded, just forgotten
    EXPECT_EQ(forgotten->DependCount, 1);
    auto again = Resource().LoadAssetAsync("solo/Note");
    RunUntil([&] { return again->IsDone(); });
    EXPECT_NE(Entry("solo.b"), forgotten);
    // The name appears twice because the forgotten bundle was never closed and the new request
    // opened the same file a second time.
    EXPECT_EQ(OpenBundles(), (Names{"solo.b", "solo.b"}));
    // The manifest outlives the clean-up, so later requests still find their dependencies.
    EXPECT_TRUE(Resource().mAssetBundleManifest);
}

TEST_F(LResourceTest, LoadFileOpensAnExistingDataFileForReadingAndWriting) {
    AddText("solo/Note", "hello");
    StartWithBundles();
    writeText(root_.path() / "persistent/AssetData/File/table.txt", "abc");
    // The name is relative to the File directory of the persistent asset root.
    auto stream = LResource::LoadFile("table.txt");
    ASSERT_TRUE(stream);
    std::string text;
    *stream >> text;
    EXPECT_EQ(text, "abc");
    // Reading the word ran to the end of the file and set the end flag, and the write would fail
    // while that flag is set.
    stream->clear();
    // Reading and writing share one position in a file stream, so it has to go back to the start
    // before the write.
    stream->seekp(0);
    *stream << "x";
    // Destroying the stream flushes and closes it, so the file must not be read back before this.
    stream.reset();
    // The file is opened without being truncated: only the first character is overwritten, and abc
    // becomes xbc.
    EXPECT_EQ(readText(root_.path() / "persistent/AssetData/File/table.txt"), "xbc");
    // A missing file gives an empty pointer instead of a newly created file.
    EXPECT_FALSE(LResource::LoadFile("missing.txt"));
}

}  // namespace
}  // namespace lframe::test
