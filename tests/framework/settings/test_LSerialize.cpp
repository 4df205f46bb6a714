// The JSON record store: caching by type, reload, save in both forms, clean, and the readers'
// handling of missing, blank and broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "settings/LSerialize.h"
#include "support/EngineFixture.h"
#include "tools/LIOException.h"

namespace lframe::test {
namespace {

// Exercises a typed JSON store against real files under the fixture's root folder, checking the
// loaded fields, the hook counters and the recorded log. Load with false hands back the cached
// object when there is one, while true reads the file again and replaces it. Save and Clean act on
// that cached object, so a type has to be loaded before either of them touches its file. Text
// written by the store begins with the three-byte mark held here, and the readers accept files
// with or without it.
const std::string kBom = "\xEF\xBB\xBF";

// Nested element type: it shows that a list of objects is stored and that a wrong type inside one
// element rejects the whole record.
struct Entry {
    std::string name;
    int value = 1;
    ENGINE_JSON_FIELDS(Entry, name, value)
};

// The counters start at zero in each new object, so they tell how often the hooks ran on that one
// object and not on an earlier one.
class Journal : public LBase_Serialize {
public:
    int level = 1;
    std::string title = "untitled";
    std::vector<Entry> entries;
    int onLoadCalls = 0;  // not stored
    int onSaveCalls = 0;  // not stored
    // Static because the store builds the object itself, so a test has no instance to prepare
    // before OnLoad runs. All journals share it, so whoever sets it must set it back.
    static inline bool throwOnLoad = false;

    std::string FilePath() const override {
        return engine::Application::persistentDataPath().generic_string() + "/Journal/Journal.json";
    }
    void OnLoad() override {
        ++onLoadCalls;
        if (throwOnLoad) throw std::runtime_error("bad journal");
    }
    void OnSave() override { ++onSaveCalls; }

    LFRAME_SERIALIZE_FIELDS(Journal, level, title, entries)
};

// A record without a file.
class Scratch : public LBase_Serialize {
public:
    int value = 7;
    LFRAME_SERIALIZE_FIELDS(Scratch, value)
};

class NeverLoaded : public LBase_Serialize {
public:
    std::string FilePath() const override {
        return engine::Application::persistentDataPath().generic_string() + "/n.json";
    }
    LFRAME_SERIALIZE_FIELDS(NeverLoaded)
};

class LSerializeTest : public EngineFixture {
protected:
    // Built from the fixture root and not from persistentDataPath, so the tests also check where
    // the record's own path ends up.
    std::filesystem::path journalPath() const {
        return root_.path() / "persistent" / "Journal" / "Journal.json";
    }
    void writeJournal(const std::string& text) const { writeText(journalPath(), text); }
    std::string journalText() const { return readText(journalPath()); }
    // Compared as a whole, so the spelling and the double space have to match the store's message
    // exactly.
    std::string readFailed() const {
        return "ReadJson faild  sFile.FilePath = " + journalPath().generic_string();
    }
};

TEST_F(LSerializeTest, LoadCachesOneObjectPerTypeAndReloadReadsTheFileAnew) {
    writeJournal(R"({"level":4,"title":"first"})");
    const auto first = LSerialize::Load<Journal>(false);
    EXPECT_EQ(first->level, 4);
    EXPECT_EQ(first->title, "first");
    EXPECT_EQ(first->onLoadCalls, 1);
    // Never saved, so memory holds 40 while the file holds 4 and then 5. Reading 40 later proves
    // that the file was not read again.
    first->level = 40;

    writeJournal(R"({"level":5})");
    const auto same = LSerialize::Load<Journal>(false);
    EXPECT_EQ(same, first);
    EXPECT_EQ(same->level, 40);

    const auto reloaded = LSerialize::Load<Journal>(true);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded->level, 5);
    // The second file has no title. Getting the default and not "first" shows that a reload fills
    // a new object instead of writing over the old one.
    EXPECT_EQ(reloaded->title, "untitled");
    EXPECT_EQ(first->level, 40);  // the old holder keeps the old object
    EXPECT_EQ(LSerialize::Load<Journal>(false), reloaded);
}

TEST_F(LSerializeTest, MissingEmptyAndBlankFilesLoadAsDefaultsSilentlyWithoutOnLoad) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing", ""},  // the file is removed below
        {"empty", ""},
        {"mark only", kBom},
        {"white space", " \n\t\r\n "},
        {"mark and white space", kBom + "  \n"},
    };
    for (const auto& [name, text] : cases) {
        std::filesystem::remove(journalPath());
        if (std::string(name) != "missing") writeJournal(text);
        log_.clear();
        // A load with false would return the object cached by the previous case and never look at
        // this case's file.
        const auto journal = LSerialize::Load<Journal>(true);
        EXPECT_EQ(journal->level, 1) << name;
        // Blank text counts as no record, so the hook stays silent. The text {} in the next test
        // does count as one.
        EXPECT_EQ(journal->onLoadCalls, 0) << name;
        EXPECT_EQ(log_.count(engine::LogType::Warning), 0) << name;
        EXPECT_EQ(LSerialize::Load<Journal>(false), journal) << name;
    }
}

TEST_F(LSerializeTest, AnEmptyObjectLoadsDefaultsAndCallsOnLoadAndPaddingIsTrimmed) {
    writeJournal("{}");
    EXPECT_EQ(LSerialize::Load<Journal>(false)->onLoadCalls, 1);
    EXPECT_EQ(LSerialize::Load<Journal>(false)->level, 1);

    // The mark, the blank space on both sides and an unknown member are all accepted without a
    // warning.
    writeJournal(kBom + "\n  {\"level\": 3, \"unknown\": [1]}  \n\n");
    const auto journal = LSerialize::Load<Journal>(true);
    EXPECT_EQ(journal->level, 3);
    EXPECT_EQ(journal->onLoadCalls, 1);
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

TEST_F(LSerializeTest, TextThatIsNotTheRecordWarnsAndIsCachedAsDefaults) {
    // Five ways to fail: text cut off, a string where level needs a number, an array around the
    // object, no JSON at all, and a number as a nested name.
    for (const char* text : {R"({"level":)", R"({"level":"high"})", R"([{"level":2}])", "level=2",
                             R"({"entries":[{"name":3}]})"}) {
        writeJournal(text);
        log_.clear();
        const auto journal = LSerialize::Load<Journal>(true);
        // Comparing the whole list allows exactly one warning per load. Messages of other log
        // types are not compared.
        EXPECT_EQ(log_.texts(engine::LogType::Warning), std::vector<std::string>{readFailed()})
            << text;
        EXPECT_EQ(journal->level, 1) << text;
        EXPECT_EQ(journal->onLoadCalls, 0) << text;
        EXPECT_EQ(LSerialize::Load<Journal>(false), journal) << text;
    }
}

// The log recorder reads the settings inside its log listener; a reload of a broken file warns
// while it reads, so the listener asks the store for the record in the middle of that load.
TEST_F(LSerializeTest, AReloadThatWarnsToAListenerReadingTheRecordCachesWhatItReturns) {
    writeJournal(R"({"level":2})");
    const auto old = LSerialize::Load<Journal>(false);
    std::vector<int> seen;
    // Runs in the middle of the reload below. The inner Load has to find the old object still
    // cached; reading the broken file again would warn again and call this listener once more.
    const auto listener = engine::Log::addMessageReceived([&](const engine::LogMessage& message) {
        if (message.type == engine::LogType::Warning)
            seen.push_back(LSerialize::Load<Journal>(false)->level);
    });
    writeJournal(R"({"level":"broken"})");
    log_.clear();
    const auto reloaded = LSerialize::Load<Journal>(true);
    // The listener holds a reference to the local list, so it has to go before that list does.
    engine::Log::removeMessageReceived(listener);
    EXPECT_EQ(log_.count(engine::LogType::Warning, readFailed()), 1);
    EXPECT_EQ(seen, std::vector<int>{2});  // the record in force until the reload is done
    EXPECT_NE(reloaded, old);
    EXPECT_EQ(reloaded->level, 1);
    EXPECT_EQ(LSerialize::Load<Journal>(false), reloaded);
}

TEST_F(LSerializeTest, AnExceptionFromOnLoadWarnsButKeepsTheRecordAsRead) {
    writeJournal(R"({"level":6})");
    Journal::throwOnLoad = true;
    const auto journal = LSerialize::Load<Journal>(false);
    // Reset before the checks, because the static flag would otherwise make OnLoad throw in later
    // tests too.
    Journal::throwOnLoad = false;
    EXPECT_EQ(log_.count(engine::LogType::Warning, readFailed()), 1);
    // The fields are filled before OnLoad runs, so its exception costs no data. A parse failure,
    // by contrast, falls back to level 1.
    EXPECT_EQ(journal->level, 6);
}

TEST_F(LSerializeTest, SaveWritesTheCachedRecordWithAByteOrderMarkInEitherForm) {
    // With the folder gone, Load yields defaults and Save has to create the folder before it can
    // write.
    std::filesystem::remove_all(root_.path() / "persistent" / "Journal");
    auto journal = LSerialize::Load<Journal>(false);
    journal->level = 9;
    journal->entries = {Entry{"a", 2}};

    LSerialize::Save<Journal>(true);
    EXPECT_EQ(journal->onSaveCalls, 1);
    EXPECT_EQ(journalText(),
              kBom +
                  "{\n    \"level\": 9,\n    \"title\": \"untitled\",\n    \"entries\": [\n"
                  "        {\n            \"name\": \"a\",\n            \"value\": 2\n        }\n"
                  "    ]\n}");
    EXPECT_TRUE(log_.contains(engine::LogType::Log, journalPath().generic_string() + "   saved"));

    LSerialize::Save<Journal>(false);
    EXPECT_EQ(journalText(),
              kBom + R"({"level":9,"title":"untitled","entries":[{"name":"a","value":2}]})");
    EXPECT_EQ(LSerialize::Load<Journal>(true)->entries.at(0).name, "a");

    const std::string elsewhere = root_.str() + "/other/copy.json";
    // The reload above replaced the cached object, so journal is now an old holder. Its own Save
    // writes its own values to the given path without needing the cache.
    journal->Save(elsewhere, false);
    EXPECT_EQ(readText(elsewhere),
              kBom + R"({"level":9,"title":"untitled","entries":[{"name":"a","value":2}]})");
    EXPECT_TRUE(log_.contains(engine::LogType::Log, elsewhere + "   saved"));
}

TEST_F(LSerializeTest, NothingIsWrittenWithoutAFileOrForATypeNeverLoaded) {
    const auto scratch = LSerialize::Load<Scratch>(false);
    EXPECT_EQ(scratch->value, 7);
    log_.clear();
    LSerialize::Save<Scratch>(true);
    // An empty path is handled like a record without a file: nothing is written or logged.
    scratch->Save("", true);
    LSerialize::Save<NeverLoaded>(true);
    LSerialize::Save<int>(true);  // any type: simply nothing cached
    LSerialize::Clean<NeverLoaded>();
    EXPECT_TRUE(log_.messages().empty());
    EXPECT_FALSE(std::filesystem::exists(root_.path() / "persistent" / "n.json"));
    // A default-built iterator is the end marker, so equality means that the folder exists and is
    // empty.
    EXPECT_EQ(std::filesystem::directory_iterator(root_.path() / "persistent"),
              std::filesystem::directory_iterator());
}

TEST_F(LSerializeTest, CleanEmptiesTheFileButKeepsTheValuesForTheNextSave) {
    writeJournal(R"({"level":3,"title":"kept"})");
    const auto journal = LSerialize::Load<Journal>(false);
    journal->level = 8;

    LSerialize::Clean<Journal>();
    // Only the mark is left, which the readers treat as blank, so a reload at this point would
    // give defaults. The values survive in the cached object alone.
    EXPECT_EQ(journalText(), kBom);
    EXPECT_EQ(LSerialize::Load<Journal>(false), journal);
    EXPECT_EQ(journal->level, 8);
    EXPECT_EQ(journal->title, "kept");

    LSerialize::Save<Journal>(false);
    EXPECT_EQ(journalText(), kBom + R"({"level":8,"title":"kept","entries":[]})");
}

TEST_F(LSerializeTest, AFailedWriteReachesTheCallerWithoutASavedMessageAndCleanKeepsTheRecord) {
    std::filesystem::create_directories(journalPath());  // a folder where the file should be
    auto journal = LSerialize::Load<Journal>(false);
    journal->level = 2;
    // Emptied after the load so that the count below covers the failed save alone.
    log_.clear();
    EXPECT_THROW(LSerialize::Save<Journal>(true), LIOException);
    EXPECT_EQ(log_.count(engine::LogType::Log), 0);
    EXPECT_THROW(LSerialize::Clean<Journal>(), LIOException);
    EXPECT_EQ(LSerialize::Load<Journal>(false), journal);
    EXPECT_EQ(journal->level, 2);
}

TEST_F(LSerializeTest, AnUnreadableFileWarnsAndLoadsDefaults) {
    writeJournal(R"({"level":5})");
    // The content is valid and says 5, so the level 1 below shows that the failure came from
    // opening the file and not from parsing it.
    std::filesystem::permissions(journalPath(), std::filesystem::perms::none);
    if (std::ifstream(journalPath()).good())
        GTEST_SKIP() << "running with rights that read any file";
    const auto journal = LSerialize::Load<Journal>(false);
    EXPECT_EQ(log_.count(engine::LogType::Warning, readFailed()), 1);
    EXPECT_EQ(journal->level, 1);
    std::filesystem::permissions(journalPath(), std::filesystem::perms::owner_all);
}

TEST_F(LSerializeTest, LoadFromPathAndFromJsonReadUncachedAndLetParseErrorsThrough) {
    writeJournal(kBom + R"( {"level":12} )");
    // Cached first, so the checks below can tell that LoadFromPath builds a separate object and
    // leaves the cache entry alone.
    const auto cached = LSerialize::Load<Journal>(false);
    const auto fromPath = LSerialize::LoadFromPath<Journal>(journalPath().string(), true);
    ASSERT_NE(fromPath, nullptr);
    EXPECT_NE(fromPath, cached);
    EXPECT_EQ(fromPath->level, 12);
    EXPECT_EQ(fromPath->onLoadCalls, 1);
    EXPECT_EQ(LSerialize::Load<Journal>(false), cached);

    // A missing file or blank text gives null here, where Load would give an object with defaults.
    // Callers have to check for it.
    EXPECT_EQ(LSerialize::LoadFromPath<Journal>(root_.str() + "/none.json"), nullptr);
    EXPECT_EQ(LSerialize::LoadFromJson<Journal>(""), nullptr);
    EXPECT_EQ(LSerialize::LoadFromJson<Journal>(" \n "), nullptr);
    EXPECT_EQ(LSerialize::LoadFromJson<Journal>(R"({"title":"t"})")->title, "t");

    // Load turns these errors into a warning plus defaults; the direct readers pass them on, and
    // exceptions from OnLoad as well.
    EXPECT_THROW((void)LSerialize::LoadFromJson<Journal>("{\"level\""), engine::JsonError);
    EXPECT_THROW((void)LSerialize::LoadFromJson<Journal>(R"({"level":[]})"), engine::JsonError);
    writeJournal("not json");
    EXPECT_THROW((void)LSerialize::LoadFromPath<Journal>(journalPath().string()),
                 engine::JsonError);
    Journal::throwOnLoad = true;
    EXPECT_THROW((void)LSerialize::LoadFromJson<Journal>("{}"), std::runtime_error);
    Journal::throwOnLoad = false;
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

}  // namespace
}  // namespace lframe::test
