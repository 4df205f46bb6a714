// The preferences store: typed slots, reads of existing and absent keys, duplicate keys in the
// file, change events, DeleteAll, and the file in both print modes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/LData.h"
#include "core/LFrameExtension_Callbacks.h"
#include "settings/LPrefsData.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"
#include "support/EngineFixture.h"
#include "tools/LFrameExtension_Collection.h"

namespace lframe::test {
namespace {

// The UTF-8 byte order mark, which Save puts in front of the JSON text.
const std::string kBom = "\xEF\xBB\xBF";

std::string fixture(const std::string& name) {
    return readText(std::filesystem::path(LFRAME_FIXTURES_DIR) / "settings" / name);
}

// Removes one leading mark and returns other text as it is. Applied to both sides of a comparison,
// it makes the result independent of whether the fixture file has the mark.
std::string withoutBom(std::string text) {
    if (text.starts_with(kBom)) text.erase(0, kBom.size());
    return text;
}

// The numbers are the event ids: 0 is the one the setters raise, and Other only has to differ from
// it.
enum class PrefsEvent { Any = 0, Other = 1 };

class LPrefsTest : public EngineFixture {
protected:
    std::filesystem::path prefsPath() const {
        return root_.path() / "persistent" / "PrefsData.json";
    }
    // The first access loads the record from the file, so a test that wants its own content must
    // write the file before calling this.
    LPrefsData& prefs() { return LData::Cache().PrefsData(); }
    // The record that prefs() works on. Tests use it to look at the entries themselves, which the
    // typed getters do not show.
    LPrefsData_Serialize& stored() { return *LData::Cache().PrefsData_Serialize(); }
};

TEST_F(LPrefsTest, TheFileRoundTripsInBothPrintModes) {
    for (const auto& [name, pretty] : std::vector<std::pair<std::string, bool>>{
             {"PrefsData.pretty.json", true}, {"PrefsData.compact.json", false}}) {
        const std::string original = fixture(name);
        ASSERT_FALSE(original.empty()) << name;
        writeText(prefsPath(), original);
        // The file has just been replaced, so each pass has to read it again rather than go on
        // with the record of the pass before.
        const auto record = LSerialize::Load<LPrefsData_Serialize>(true);
        EXPECT_EQ(record->GetFloat("volume", -1.0f), 0.75f) << name;
        EXPECT_EQ(record->GetString("name", ""), "\xC3\x85nna \"q\"") << name;
        // "name" has both a text and a number, because one entry holds a slot for each type. The
        // text also contains a two-byte letter and quotes, so encoding and escaping are tested as
        // well.
        EXPECT_EQ(record->GetInt("name", 0), -3) << name;
        LSerialize::Save<LPrefsData_Serialize>(pretty);
        EXPECT_EQ(withoutBom(readText(prefsPath())), withoutBom(original)) << name;
    }
}

TEST_F(LPrefsTest, AnExistingKeyAnswersEveryTypeFromItsEntry) {
    prefs().SetInt("k", 5);
    // The key exists, so the passed default is ignored even for a type that was never set: the
    // answers are the empty slots false, 0 and "".
    EXPECT_FALSE(prefs().GetBool("k", true));
    EXPECT_EQ(prefs().GetFloat("k", 9.0f), 0.0f);
    EXPECT_EQ(prefs().GetString("k", "fallback"), "");
    EXPECT_EQ(prefs().GetInt("k", 1), 5);

    prefs().SetString("k", "text");
    prefs().SetBool("k", true);
    prefs().SetFloat("k", 0.25f);
    EXPECT_EQ(prefs().GetInt("k", 1), 5);  // the other slots keep their values
    EXPECT_EQ(prefs().GetString("k", ""), "text");
    EXPECT_TRUE(prefs().GetBool("k", false));
    EXPECT_EQ(prefs().GetFloat("k", 0.0f), 0.25f);
}

TEST_F(LPrefsTest, ReadingAnAbsentKeyGivesTheDefaultAndCreatesNoEntry) {
    EXPECT_EQ(prefs().GetString("never", "given"), "given");
    EXPECT_EQ(prefs().GetInt("never", 7), 7);
    EXPECT_TRUE(prefs().GetBool("never", true));
    // If a read left an entry behind, it would be counted here and written by the next Save.
    EXPECT_EQ(stored().mPrefsDic.Count(), 0);
    LSerialize::Save<LPrefsData_Serialize>(false);
    EXPECT_EQ(readText(prefsPath()), kBom + R"({"mPrefs":[]})");

    // GetData does create the entry, with every slot at its default.
    const auto entry = stored().GetData("made");
    EXPECT_EQ(entry->key, "made");
    EXPECT_EQ(stored().GetData("made"), entry);
    // Now that the entry exists, its 0 is returned instead of the default 3, so a mere GetData
    // call changes what later reads give.
    EXPECT_EQ(prefs().GetInt("made", 3), 0);
}

TEST_F(LPrefsTest, OfTwoEntriesWithOneKeyTheFirstLoadsAndOnlyItIsSavedAgain) {
    writeText(prefsPath(), fixture("PrefsData.duplicate.json"));
    EXPECT_EQ(prefs().GetFloat("volume", 0.0f), 0.75f);
    EXPECT_EQ(prefs().GetString("volume", "x"), "");
    // The two are "volume" and "name"; the second "volume" of the file is not counted.
    EXPECT_EQ(stored().mPrefsDic.Count(), 2);
    // The dictionary and the list share their entries, so a value set through a lookup by key is
    // also what Save writes from the list.
    EXPECT_EQ(stored().mPrefsDic.GetValue("volume"), stored().mPrefs[0]);  // the same entry object

    prefs().SetInt("added", 1);
    LSerialize::Save<LPrefsData_Serialize>(false);
    EXPECT_EQ(
        readText(prefsPath()),
        kBom +
            R"({"mPrefs":[{"key":"volume","boolValue":false,"intValue":0,"floatValue":0.75,"stringValue":""},)"
            "{\"key\":\"name\",\"boolValue\":true,\"intValue\":-3,\"floatValue\":0.0,"
            "\"stringValue\":\"\xC3\x85nna \\\"q\\\"\"},"
            R"({"key":"added","boolValue":false,"intValue":1,"floatValue":0.0,"stringValue":""}]})");
}

TEST_F(LPrefsTest, EverySetNotifiesTheSubscribersOfIdZeroOnly) {
    std::vector<std::string> calls;
    auto& record = prefs();
    LFrameExtension::SetChangeEvent(
        record, FrameAction<LPrefsData&>([&](LPrefsData&) { calls.push_back("any"); }), true,
        PrefsEvent::Any);
    // A missing event id is treated as id 0, so this callback joins the one before it instead of
    // getting an entry of its own.
    LFrameExtension::SetChangeEvent(
        record, FrameAction<LPrefsData&>([&](LPrefsData&) { calls.push_back("absent"); }), true,
        std::nullopt);
    LFrameExtension::SetChangeEvent(
        record, FrameAction<LPrefsData&>([&](LPrefsData&) { calls.push_back("other"); }), true,
        PrefsEvent::Other);
    record.SetBool("a", true);
    record.SetInt("a", 1);
    stored().SetFloat("a", 1.0f);  // the stored record raises it too
    record.SetString("a", "s");
    // "any" and "absent" share id 0: each Set calls that one entry, in subscription order.
    EXPECT_EQ(calls, (std::vector<std::string>{"any", "absent", "any", "absent", "any", "absent",
                                               "any", "absent"}));
    // The list is emptied so that the read below is judged alone: getters raise no event.
    calls.clear();
    (void)record.GetInt("a", 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LPrefsTest, DeleteAllEmptiesTheFileButKeepsTheEntriesForTheNextSave) {
    writeText(prefsPath(), fixture("PrefsData.pretty.json"));
    prefs().DeleteAll();  // the first access: the record is loaded, then the file emptied
    EXPECT_EQ(withoutBom(readText(prefsPath())), "");
    // Only the file was emptied. The loaded entry is still in memory and goes on answering, so
    // DeleteAll does not bring back the defaults.
    EXPECT_EQ(prefs().GetFloat("volume", 0.0f), 0.75f);

    prefs().SetInt("score", 12);
    prefs().DeleteAll();
    EXPECT_EQ(withoutBom(readText(prefsPath())), "");
    EXPECT_EQ(prefs().GetInt("score", 0), 12);

    LSerialize::Save<LPrefsData_Serialize>(true);
    const auto reread = engine::parseJson(readText(prefsPath()));
    // Two entries came from the fixture and one was added, so the save after DeleteAll writes all
    // three back, with "score" last at index 2.
    ASSERT_EQ(reread["mPrefs"].size(), 3u);
    EXPECT_EQ(reread["mPrefs"][2]["key"], "score");
    EXPECT_EQ(reread["mPrefs"][2]["intValue"], 12);
}

TEST_F(LPrefsTest, InfiniteAndNaNFloatsComeBackAndTheFileStaysTheOwners) {
    prefs().SetFloat("best", std::numeric_limits<float>::infinity());
    prefs().SetFloat("unset", std::numeric_limits<float>::quiet_NaN());
    LSerialize::Save<LPrefsData_Serialize>(true);
    namespace fs = std::filesystem;
    // The comparison is exact: read and write for the owner and no permission for group or others.
    EXPECT_EQ(fs::status(prefsPath()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // JSON has no number for infinity or NaN, so reading the file again is what shows that the
    // saved form of both can be understood.
    const auto reloaded = LSerialize::Load<LPrefsData_Serialize>(true);
    EXPECT_EQ(reloaded->GetFloat("best", 0.0f), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so an equality check would fail even on a correct value.
    EXPECT_TRUE(std::isnan(reloaded->GetFloat("unset", 0.0f)));
}

TEST_F(LPrefsTest, ADeepCloneOfThePreferencesSharesNoEntry) {
    const auto record = LSerialize::LoadFromJson<LPrefsData_Serialize>(
        R"({"mPrefs":[{"key":"coins","intValue":5},{"key":"name","stringValue":"ann"}]})");
    ASSERT_NE(record, nullptr);
    const LPrefsData_Serialize copy = LFrameExtension::DeepClone(*record);
    EXPECT_EQ(copy.GetInt("coins", 0), 5);
    EXPECT_EQ(copy.GetString("name", ""), "ann");
    // GetData returns the record's own entry, so this changes the source in place. A clone that
    // had copied only the pointers would now read 6 as well.
    record->GetData("coins")->intValue = 6;
    EXPECT_EQ(copy.GetInt("coins", 0), 5);
    ASSERT_EQ(copy.mPrefs.size(), 2u);
    EXPECT_NE(copy.mPrefs[0], record->mPrefs[0]);
}

TEST_F(LPrefsTest, AMissingOrBrokenFileIsAnEmptyStore) {
    // No file was written, so this first access starts from an empty store and gives the default
    // without failing.
    EXPECT_EQ(prefs().GetInt("volume", 4), 4);
    EXPECT_EQ(stored().FilePath(), prefsPath().generic_string());

    // The text "x" stands where a whole number is expected, which makes the read fail.
    writeText(prefsPath(), R"({"mPrefs":[{"key":"a","intValue":"x"}]})");
    const auto reloaded = LSerialize::Load<LPrefsData_Serialize>(true);
    EXPECT_TRUE(log_.contains(engine::LogType::Warning,
                              "ReadJson faild  sFile.FilePath = " + prefsPath().generic_string()));
    // The failed read leaves no half-filled entry for "a", otherwise its slot would answer 0
    // instead of the default 4.
    EXPECT_EQ(reloaded->GetInt("a", 4), 4);
}

}  // namespace
}  // namespace lframe::test
