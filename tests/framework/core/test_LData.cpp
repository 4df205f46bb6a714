// The data registry: one record per type with one Init, Cleanup in creation order followed by
// the preferences save, and the cache's shortcuts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/LData.h"
#include "settings/LPrefsData.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// A static inside a function is built on first use, so any record can write to it whenever it is
// created. Entries stay until a test clears them, and the records of all types share the one list.
std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

// The character parameter makes each instantiation a type of its own, so one definition gives the
// registry several distinct records.
template <char Name>
struct NamedData : LBase_Data {
    int value = 0;
    // The value set here lets a test tell a fresh record from one that was changed later or
    // cleaned.
    bool Init() override {
        Journal().push_back(std::string("init ") + Name);
        value = 1;
        return false;  // the result is not used
    }
    void CleanUp() override {
        Journal().push_back(std::string("clean ") + Name);
        value = 0;
    }
};

using DataA = NamedData<'A'>;
using DataB = NamedData<'B'>;
using DataC = NamedData<'C'>;

class LDataTest : public EngineFixture {
protected:
    std::filesystem::path prefsPath() const {
        return root_.path() / "persistent" / "PrefsData.json";
    }
};

TEST_F(LDataTest, EachTypeIsCreatedOnceWithOneInit) {
    auto& first = LData::GetData<DataA>();
    EXPECT_EQ(first.value, 1);
    // A second Init would set the value back to 1, so finding 5 below shows that the record was
    // neither rebuilt nor initialized again.
    first.value = 5;
    auto& again = LData::GetData<DataA>();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.value, 5);
    (void)LData::GetData<DataB>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init A", "init B"}));
}

TEST_F(LDataTest, CleanupCleansEveryRecordOnceInCreationOrderAndKeepsThem) {
    auto& c = LData::GetData<DataC>();
    auto& a = LData::GetData<DataA>();
    auto& b = LData::GetData<DataB>();
    (void)LData::GetData<DataC>();
    // Drops the init entries, so what follows comes from Cleanup alone.
    Journal().clear();

    LData::Cleanup();
    // The records were requested as C, A, B, which sets creation order apart from alphabetical
    // order. The repeated request for C adds no second entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"clean C", "clean A", "clean B"}));
    EXPECT_EQ(&LData::GetData<DataA>(), &a);
    EXPECT_EQ(&LData::GetData<DataB>(), &b);
    EXPECT_EQ(&LData::GetData<DataC>(), &c);
    // The reference taken before Cleanup is still valid: the record was reset in place, not
    // replaced.
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(LData::Instance().mDatas.Count(), 3);

    Journal().clear();
    LData::Cleanup();
    // Cleaned records stay registered, so another Cleanup runs through all three again.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"clean C", "clean A", "clean B"}));
}

TEST_F(LDataTest, CleanupWritesNoPreferencesFileUntilThePreferencesWereTouched) {
    (void)LData::GetData<DataA>();
    LData::Cleanup();
    // A record unrelated to the preferences does not cause a save. Going through the cache to set
    // a value below does.
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));
    EXPECT_EQ(log_.count(engine::LogType::Log), 0);

    LData::Cache().PrefsData().SetInt("level", 3);
    LData::Cleanup();
    ASSERT_TRUE(std::filesystem::exists(prefsPath()));
    // Matches just the beginning of the file, which fixes the four-space indentation and the
    // position of the key without depending on how the value is written.
    EXPECT_NE(readText(prefsPath())
                  .find("{\n    \"mPrefs\": [\n        {\n            \"key\": \"level\",\n"),
              std::string::npos);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, prefsPath().generic_string() + "   saved"));
}

TEST_F(LDataTest, TheCacheLooksEachRecordUpOnceAndKeepsIt) {
    EXPECT_EQ(&LData::Cache().PrefsData(), &LData::GetData<LPrefsData>());
    const auto stored = LData::Cache().PrefsData_Serialize();
    EXPECT_EQ(stored, LSerialize::Load<LPrefsData_Serialize>(false));

    // Loading with true gives a different object from the one loaded with false. The cache does
    // not follow it and keeps returning the object it found first.
    const auto reloaded = LSerialize::Load<LPrefsData_Serialize>(true);
    EXPECT_NE(reloaded, stored);
    EXPECT_EQ(LData::Cache().PrefsData_Serialize(), stored);
}

}  // namespace
}  // namespace lframe::test
