// The bundle map: the first entry of a name wins with one warning per skipped entry, exact
// names, and an empty map from a missing file.
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "resources/LBundleMap.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"

namespace lframe::test {
namespace {

TEST(LBundleMapTest, TheFirstEntryOfANameWinsAndNamesAreComparedExactly) {
    engine::LogCapture log;
    // The text starts with a UTF-8 byte order mark and spaces and ends with a newline; the loader
    // has to accept all of these around the JSON.
    const auto map = LSerialize::LoadFromJson<LBundleMap>(
        "\xEF\xBB\xBF  "
        R"({"mMaps": [{"a": "ui/Login", "b": "ui.b"}, {"a": "ui/Icon", "b": "art.b"},
            {"a": "ui/Login", "b": "old.b"}]})"
        "\n");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetBundleName("ui/Login"), "ui.b");
    EXPECT_EQ(map->GetBundleName("ui/Icon"), "art.b");
    // A name that differs only in case counts as unknown. An unknown name yields an empty string.
    EXPECT_EQ(map->GetBundleName("UI/Login"), "");
    EXPECT_EQ(map->GetBundleName("ui/Nothing"), "");
    EXPECT_EQ(log.texts(engine::LogType::Warning),
              (std::vector<std::string>{"Key is exist ui/Login current Bundle = old.b"}));
    // Three entries hold two different names, and the skipped duplicate is not counted.
    EXPECT_EQ(map->mBundleDic.Count(), 2);
}

class LBundleMapFileTest : public FrameFixture {};

TEST_F(LBundleMapFileTest, AMissingFileIsAnEmptyMapAndAReloadReadsTheFileAgain) {
    StartEngine();
    // The map knows its path even though no file exists there yet.
    EXPECT_EQ(LSerialize::Load<LBundleMap>(false)->FilePath(),
              LDefine::FullPath::Persistent::BundleMapFilePath());
    EXPECT_TRUE(LSerialize::Load<LBundleMap>(false)->mMaps.empty());
    writeText(LDefine::FullPath::Persistent::BundleMapFilePath(),
              R"({"mMaps": [{"a": "ui/Login", "b": "ui.b"}]})");
    // Load with false returns the instance already held, so the new file goes unnoticed until a
    // load with true replaces it.
    EXPECT_EQ(LSerialize::Load<LBundleMap>(false)->GetBundleName("ui/Login"), "");  // kept
    EXPECT_EQ(LSerialize::Load<LBundleMap>(true)->GetBundleName("ui/Login"), "ui.b");
    EXPECT_TRUE(log_.messages().empty());
}

}  // namespace
}  // namespace lframe::test
