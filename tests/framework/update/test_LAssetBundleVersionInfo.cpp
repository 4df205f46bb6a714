// LAssetBundleVersionInfo: the split of a server list into files to fetch and to delete, and
// the device's list file.
#include "update/LAssetBundleVersionInfo.h"

#include <gtest/gtest.h>

#include "settings/LSerialize.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Compares small hand-made lists of file names and hashes, then takes the device's list through a
// save and a reload. The split appends to two output lists, and their order is checked along with
// their content. The file test works on the object that LSerialize hands out, so its steps must
// stay in order: load, change, save, load again.
class LAssetBundleVersionInfoTest : public EngineFixture {};

LAssetBundleVersionInfo List(std::vector<UpdateAssetInfo> entries) {
    LAssetBundleVersionInfo list;
    list.mUpdateAssetInfoList = std::move(entries);
    return list;
}

// Name and hash are joined, "a:1", so one comparison covers both and the order.
std::vector<std::string> Names(const std::vector<UpdateAssetInfo>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.filename + ":" + e.md5);
    return names;
}

TEST_F(LAssetBundleVersionInfoTest, SplitsTheServerListAgainstTheLocalOne) {
    // Each row is a case: same hash, new hash, absent on the server, listed twice here but once
    // there, and a name that differs in case. The duplicate pairs off once and its second entry is
    // deleted. Bundle/Case.b and Bundle/case.b are different files, so one is deleted and the
    // other fetched.
    const auto local = List({{"Bundle/same.b", "AA"},
                             {"Bundle/changed.b", "BB"},
                             {"Bundle/gone.b", "CC"},
                             {"Bundle/twice.b", "DD"},
                             {"Bundle/twice.b", "DD"},
                             {"Bundle/Case.b", "EE"}});
    const auto server = List({{"Bundle/new.b", "11"},
                              {"Bundle/changed.b", "22"},
                              {"Bundle/same.b", "AA"},
                              {"Bundle/twice.b", "DD"},
                              {"Bundle/case.b", "EE"},
                              {"Bundle/lower.b", "ff"}});
    // The lists are appended to.
    std::vector<UpdateAssetInfo> update = {{"earlier", "0"}};
    std::vector<UpdateAssetInfo> del;
    local.FillUpdateAssets(server, update, del);
    // Changed files come before new ones, although the server lists new.b first; the new ones keep
    // the server's order. A changed file is fetched without also being put on the delete list.
    EXPECT_EQ(Names(update),
              (std::vector<std::string>{"earlier:0", "Bundle/changed.b:22", "Bundle/new.b:11",
                                        "Bundle/case.b:EE", "Bundle/lower.b:ff"}));
    EXPECT_EQ(Names(del), (std::vector<std::string>{"Bundle/gone.b:CC", "Bundle/twice.b:DD",
                                                    "Bundle/Case.b:EE"}));
    // The update count is the length of the whole list, so the earlier entry is included: 1 + 4 =
    // 5.
    EXPECT_EQ(log_.texts(engine::LogType::Log),
              (std::vector<std::string>{"Delete Asset 3", "Update Asset 5"}));
}

TEST_F(LAssetBundleVersionInfoTest, AnEmptyLocalListFetchesEverything) {
    const auto server = List({{"a", "1"}, {"b", "2"}});
    std::vector<UpdateAssetInfo> update, del;
    List({}).FillUpdateAssets(server, update, del);
    EXPECT_EQ(Names(update), (std::vector<std::string>{"a:1", "b:2"}));
    EXPECT_TRUE(del.empty());
}

TEST_F(LAssetBundleVersionInfoTest, RemoveAssetTakesTheFirstExactMatchOnly) {
    auto list = List({{"a", "1"}, {"A", "2"}, {"a", "3"}});
    list.RemoveAsset("a");
    list.RemoveAsset("missing");
    // The upper-case A and the second a stay, and the missing name removes nothing.
    EXPECT_EQ(Names(list.mUpdateAssetInfoList), (std::vector<std::string>{"A:2", "a:3"}));
}

TEST_F(LAssetBundleVersionInfoTest, TheDeviceListIsInThePersistentFileDirectory) {
    auto list = LSerialize::Load<LAssetBundleVersionInfo>(false);
    EXPECT_EQ(list->FilePath(),
              (root_.path() / "persistent/AssetData/File/VersionResList.json").generic_string());
    // Nothing has been saved yet, so the list has version zero and no entries.
    EXPECT_EQ(list->mVersion.NumberText(), "0.0.0.0");
    EXPECT_TRUE(list->mUpdateAssetInfoList.empty());
    list->mVersion = {1, 2, 0, 4};
    list->mUpdateAssetInfoList = {{"Bundle/ui.b", "AB"}};
    // Save is given no object: it writes the instance that Load returned, which is why the changes
    // above go through that pointer.
    LSerialize::Save<LAssetBundleVersionInfo>(true);
    const auto read = LSerialize::Load<LAssetBundleVersionInfo>(true);
    EXPECT_EQ(read->mVersion.NumberText(), "1.2.0.4");
    EXPECT_EQ(Names(read->mUpdateAssetInfoList), std::vector<std::string>{"Bundle/ui.b:AB"});
    // The text on disk is checked too, since the reloaded object alone would not prove that the
    // version is stored as a named number.
    EXPECT_NE(readText(list->FilePath()).find("\"MajorVersion\": 1"), std::string::npos);
}

}  // namespace
}  // namespace lframe::test
