// The framework settings: file round trips, defaults, the load mode by environment, the UI layer
// arithmetic, build commands and the handling of passwords.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace lframe::test {
namespace {

// Checks the framework's settings record through the JSON store and through accessors that each
// hand out one section. Tests that need a file place its text first, then load the record or ask
// for a section, and compare fields, log messages or the text written by Save. The sections belong
// to one cached record, so a change made through an accessor is seen by later accessors and by
// Save until a reload replaces the record. Layer arithmetic and argument parsing run on plain
// objects without a file. The load mode and the file's location depend on the authoring flag, so
// tests of those build the engine anew first.
const std::string kBom = "\xEF\xBB\xBF";

// Removes the mark only at the very start, so texts can be compared whether or not one of them
// carries it.
std::string withoutBom(std::string text) {
    if (text.starts_with(kBom)) text.erase(0, kBom.size());
    return text;
}

std::string fixture(const std::string& name) {
    return readText(std::filesystem::path(LFRAME_FIXTURES_DIR) / "settings" / name);
}

class LSettingTest : public EngineFixture {
protected:
    // The location used while authoring is off. With authoring on, the record reads a copy under
    // the working folder, and text placed here has no effect.
    std::filesystem::path settingPath() const {
        return root_.path() / "persistent" / "AssetData" / "FrameSetting.json";
    }
    void placeSetting(const std::string& text) const { writeText(settingPath(), text); }

    // Takes the default configuration, changes this one flag and builds the engine again. Call it
    // before the code that depends on the flag.
    void useAuthoring(bool authoring) {
        auto config = defaultConfig();
        config.app.isAuthoring = authoring;
        makeEngine(config);
    }
};

TEST_F(LSettingTest, EveryRecordRoundTripsItsFixtureInBothPrintModes) {
    for (const auto& [name, pretty] : std::vector<std::pair<std::string, bool>>{
             {"FrameSetting.pretty.json", true}, {"FrameSetting.compact.json", false}}) {
        const std::string original = fixture(name);
        ASSERT_FALSE(original.empty()) << name;
        placeSetting(original);
        const auto setting = LSerialize::Load<LSetting>(true);
        EXPECT_EQ(log_.count(engine::LogType::Warning), 0) << name;
        EXPECT_FALSE(setting->UseFrame);
        EXPECT_EQ(setting->mCommonSetting.AppGameLogPath, "Logs");
        EXPECT_EQ(setting->mCommonSetting.DevelopScreenSize, glm::vec2(1280.5f, 720.25f));
        EXPECT_EQ(setting->mLogSetting.FilterLogType_Write, engine::LogType::Log);
        EXPECT_EQ(setting->mLogSetting.WriteFileInterval, 0.1f);
        EXPECT_EQ(setting->mBuildSetting.BuildCommandSet.target, BuildTarget::iOS);
        EXPECT_EQ(setting->mBuildSetting.BuildCommandSet.define, "DEBUG;TRACE");
        ASSERT_EQ(setting->mFormSetting.uiLayers.size(), 4u);
        EXPECT_EQ(setting->mFormSetting.uiLayers[3].sortIndex, -2);
        EXPECT_TRUE(setting->mFormSetting.uiLayers[3].isHold);
        EXPECT_EQ(setting->mAssetSetting.DefaultFont.assetName, pretty ? "Fonts/Thistle" : "");

        LSerialize::Save<LSetting>(pretty);
        EXPECT_EQ(withoutBom(readText(settingPath())), withoutBom(original)) << name;
    }
}

TEST_F(LSettingTest, TheSampleSettingsFileHoldsEverySectionAndRewritesUnchanged) {
    const std::string sample =
        readText(std::filesystem::path(LFRAME_DATA_DIR) / "AssetData" / "FrameSetting.json");
    // The mark is required here because the last check compares the rewritten file with the sample
    // in full, mark included.
    ASSERT_TRUE(sample.starts_with(kBom));
    placeSetting(sample);
    const auto setting = LSerialize::Load<LSetting>(false);
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
    EXPECT_TRUE(setting->UseFrame);
    EXPECT_EQ(setting->mFormSetting.layerDistance, 100);
    EXPECT_EQ(setting->mFormSetting.GetLayerNames(),
              (std::vector<std::string>{"Background", "Main", "Window", "Popup", "Tips", "Guide",
                                        "Loading", "Top"}));
    // The plane lies at (largest sortIndex + 1) * layerDistance, so 800 means that the largest
    // index in the sample is 7: (7 + 1) * 100.
    EXPECT_EQ(setting->mFormSetting.farClipPlane(), 800);
    // The raw text is parsed separately because loading fills absent sections with defaults, which
    // would hide a section missing from the sample.
    const auto parsed = engine::parseJson(sample);
    for (const char* section : {"UseFrame", "mCommonSetting", "mAssetSetting", "mLogSetting",
                                "mVerSionSetting", "mBuildSetting", "mFormSetting"}) {
        EXPECT_TRUE(parsed.contains(section)) << section;
    }
    LSerialize::Save<LSetting>(true);
    EXPECT_EQ(readText(settingPath()), sample);
}

TEST_F(LSettingTest, DefaultsOfEveryTableAreWrittenByNameInFileOrder) {
    EXPECT_EQ(
        LSetting{}.ToJson(false),
        R"({"UseFrame":true,)"
        R"("mCommonSetting":{"AppGameLogPath":"GameLog","DevelopScreenSize":{"x":1920.0,"y":1080.0},)"
        R"("LoginServerUrl":"","UseFrameGuard":true,"UseRecordLog":true},)"
        R"("mAssetSetting":{"_AssetLoadType":2,"ObsoleteAssetPath":"Assets/UnusedData",)"
        R"("ArtAssetPath":"Assets/ArtData","BundleAssetPath":"Assets/BundleData","FilePath":"Assets/FileData",)"
        R"("ScenesPath":"Assets/BundleData/Scenes","PackedSprite":"Assets/ArtData/Res_UI",)"
        R"("IsDevelopVersion":true,"DefaultFontGUID":"","DefaultFont":null},)"
        R"("mLogSetting":{"FilterLogType_Write":2,"WriteFileInterval":10.0,"WriteFileLenth":10.0},)"
        R"("mVerSionSetting":{"HttpServerAssetRootUrl":"http://192.168.1.100:8080/",)"
        R"("FTPUrl":"ftp://127.0.0.1:21/","FTPUserName":"admin","FTPPassword":""},)"
        R"("mBuildSetting":{"IsCompressVersionZip":true,"IsUploadAssetToFTP":true,"IsBuildBundle":true,)"
        R"("BuildCommandSet":{"target":0,"define":"","appName":"Thistle Wardens",)"
        R"("appIdentifier":"com.brinq.appname","version":"0.0.0.0","versionCode":0,"isDevelopment":false,)"
        R"("isExport":false,"isSplit":false,"isAppBundle":false,"keystoreName":"","keystorePass":"",)"
        R"("keyaliasName":"","keyaliasPass":""}},)"
        R"("mFormSetting":{"layerDistance":0,"uiLayers":[]}})");
}

TEST_F(LSettingTest, MissingSectionsAndMembersTakeTheirDefaultsAndUnknownOnesAreIgnored) {
    placeSetting(fixture("FrameSetting.partial.json"));
    const auto common = LSetting::Common();
    EXPECT_EQ(common->AppGameLogPath, "PartLog");
    // The defaults are 1920 and 1080: x differs from its default while y equals it, so defaults
    // fill in member by member, even inside a vector.
    EXPECT_EQ(common->DevelopScreenSize, glm::vec2(800.0f, 1080.0f));
    EXPECT_TRUE(common->UseRecordLog);
    EXPECT_EQ(LSetting::Assets()->BundleAssetPath, "Assets/BundleData");
    EXPECT_EQ(LSetting::Log()->WriteFileLenth, 10.0f);
    EXPECT_EQ(LSetting::Version()->FTPUserName, "admin");
    EXPECT_EQ(LSetting::Build()->BuildCommandSet.appName, "Thistle Wardens");
    const auto form = LSetting::Form();
    ASSERT_EQ(form->uiLayers.size(), 1u);
    EXPECT_EQ(form->uiLayers[0].uiLayer, 4);
    EXPECT_EQ(form->uiLayers[0].sortIndex, 0);
    EXPECT_EQ(form->uiLayers[0].layerName, "Only");
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

TEST_F(LSettingTest, WithoutAFileOrWithABrokenOneEverySectionStillExistsWithItsDefaults) {
    // No file has been placed yet, so this is the silent case: defaults and no warning.
    EXPECT_TRUE(LSetting::Common()->UseRecordLog);
    EXPECT_EQ(LSetting::Form()->uiLayers.size(), 0u);
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);

    for (const char* name : {"FrameSetting.wrongtype.json", "FrameSetting.truncated.json"}) {
        placeSetting(fixture(name));
        log_.clear();
        // True is needed because the defaults from the part above are already cached.
        const auto setting = LSerialize::Load<LSetting>(true);
        EXPECT_EQ(log_.texts(engine::LogType::Warning),
                  std::vector<std::string>{"ReadJson faild  sFile.FilePath = " +
                                           settingPath().generic_string()})
            << name;
        EXPECT_TRUE(setting->UseFrame) << name;  // the file's false was not taken
        // The detail is logged as an ordinary message next to the warning. It gives the path of
        // the member and the kinds expected and found, but not the value.
        if (std::string(name) == "FrameSetting.wrongtype.json") {
            EXPECT_TRUE(log_.containsFragment(
                engine::LogType::Log,
                "mCommonSetting.UseRecordLog: expected true or false, found a string"));
        }
        EXPECT_EQ(LSetting::Common()->AppGameLogPath, "GameLog") << name;
    }
}

TEST_F(LSettingTest, TheAccessorsShareTheOneCachedRecordAndOutliveAReload) {
    placeSetting(R"({"mCommonSetting":{"LoginServerUrl":"a"}})");
    const auto setting = LSerialize::Load<LSetting>(false);
    const auto common = LSetting::Common();
    // The pointer aims at the member inside the cached record and not at a copy, so a write
    // through it changes what every later accessor returns.
    EXPECT_EQ(common.get(), &setting->mCommonSetting);
    common->LoginServerUrl = "changed";
    EXPECT_EQ(LSetting::Common()->LoginServerUrl, "changed");
    EXPECT_EQ(LSetting::Form().get(), &setting->mFormSetting);

    (void)LSerialize::Load<LSetting>(true);
    // The change was made in memory and never saved, so the reload brings back the file's value.
    EXPECT_EQ(LSetting::Common()->LoginServerUrl, "a");
    EXPECT_EQ(common->LoginServerUrl, "changed");  // still the old record, alive
}

TEST_F(LSettingTest, AssetLoadTypeAndUseAssetBundleDependOnTheAuthoringEnvironment) {
    // One row holds the mode put in, the mode handed back and whether bundles are used.
    struct Case {
        bool authoring;
        LAssetLoad_T stored;
        LAssetLoad_T read;
        bool useBundle;
    };
    // Outside authoring, all three stored modes read back as Update. In authoring each reads back
    // unchanged, and Develop is the one mode that turns bundles off.
    const Case cases[] = {
        {false, LAssetLoad_T::Develop, LAssetLoad_T::Update, true},
        {false, LAssetLoad_T::Bundle, LAssetLoad_T::Update, true},
        {false, LAssetLoad_T::Update, LAssetLoad_T::Update, true},
        {true, LAssetLoad_T::Develop, LAssetLoad_T::Develop, false},
        {true, LAssetLoad_T::Bundle, LAssetLoad_T::Bundle, true},
        {true, LAssetLoad_T::Update, LAssetLoad_T::Update, true},
    };
    for (const auto& c : cases) {
        // Done before the setting is stored and read, so both steps run under the row's flag.
        useAuthoring(c.authoring);
        AssetSetting assets;
        assets.SetAssetLoadType(c.stored);
        EXPECT_EQ(assets.AssetLoadType(), c.read) << c.authoring << static_cast<int>(c.stored);
        EXPECT_EQ(assets.UseAssetBundle(), c.useBundle)
            << c.authoring << static_cast<int>(c.stored);
    }
}

TEST_F(LSettingTest, TheAuthoringEnvironmentReadsTheProjectCopy) {
    useAuthoring(true);
    // A fresh object is enough to ask for the path, since the path depends on the environment and
    // not on loaded values.
    EXPECT_EQ(LSetting{}.FilePath(),
              root_.str() + "/working/_Developer/AssetData/FrameSetting.json");
    writeText(root_.path() / "working" / "_Developer" / "AssetData" / "FrameSetting.json",
              R"({"mAssetSetting":{"_AssetLoadType":0}})");
    // The default is stored as 2 and this file holds 0, so Develop shows that the value came from
    // the project copy.
    EXPECT_EQ(LSetting::Assets()->AssetLoadType(), LAssetLoad_T::Develop);

    useAuthoring(false);
    // The path follows the flag in force at the time of the call, so switching the engine back
    // switches the path too.
    EXPECT_EQ(LSetting{}.FilePath(), settingPath().generic_string());
}

TEST_F(LSettingTest, UILayerArithmeticFollowsTheWorkedExamples) {
    UISetting form;
    form.layerDistance = 100;
    form.uiLayers = {UILayer{1, 0, false, "A"}, UILayer{2, 1, false, "B"},
                     UILayer{3, 3, true, "C"}};
    // The largest sortIndex counts, not the number of layers: (3 + 1) * 100 = 400, although there
    // are three layers.
    EXPECT_EQ(form.farClipPlane(), 400);
    // The argument is a sortIndex and not a layer number: 1 * 100 + 50 = 150, the middle of its
    // band, and the order is 400 - 150 = 250. Layer number 1 has sortIndex 0, which would give 50.
    EXPECT_EQ(form.getPlaneDistance(1), 150.0f);
    EXPECT_EQ(form.getSortingOrder(1), 250);
    // 3 * 100 + 50 = 350, so the order is 400 - 350 = 50. A larger index lies farther away and
    // gets a smaller order.
    EXPECT_EQ(form.getPlaneDistance(3), 350.0f);
    EXPECT_EQ(form.getSortingOrder(3), 50);

    UISetting thin;
    // An odd distance makes the half step 1.5, which brings out the rounding that a distance of
    // 100 hides.
    thin.layerDistance = 3;
    EXPECT_EQ(thin.farClipPlane(), 3);  // no layers: layerDistance
    EXPECT_EQ(thin.getPlaneDistance(0), 1.5f);
    EXPECT_EQ(thin.getSortingOrder(0), 2);  // 3 - trunc(1.5)
    EXPECT_EQ(thin.getSortingOrder(-1),
              4);  // trunc(-1.5) is -1 (toward zero; flooring would give 5)
    // Using the real largest index of -1 would give (-1 + 1) * 3 = 0, a plane at no distance at
    // all.
    thin.uiLayers = {UILayer{0, -5, false, ""}, UILayer{0, -1, false, ""}};
    EXPECT_EQ(thin.farClipPlane(), 3);  // all negative: as if the largest were 0
}

TEST_F(LSettingTest, GetLayerInfoFindsTheFirstMatchOrLogsAndReturnsADefaultLayer) {
    UISetting form;
    // Two layers share number 5, so their order in the list decides. The second one has the larger
    // sortIndex, which shows that the index plays no part in the search.
    form.uiLayers = {UILayer{5, 2, true, "first"}, UILayer{5, 9, false, "second"},
                     UILayer{6, 1, false, "A"}};
    EXPECT_EQ(form.GetLayerInfo(5).layerName, "first");
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);

    const UILayer missing = form.GetLayerInfo(42);
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "GetLayerInfo Error layer = 42"));
    // A miss gives uiLayer 0 and not the 42 asked for, so the caller gets a usable layer and the
    // error message is what reports the problem.
    EXPECT_EQ(missing.uiLayer, 0);
    EXPECT_EQ(missing.sortIndex, 0);
    EXPECT_FALSE(missing.isHold);
    EXPECT_EQ(missing.layerName, "");

    form.uiLayers = {UILayer{1, 0, false, "A"}, UILayer{2, 0, false, "B"},
                     UILayer{3, 0, false, "A"}};
    // The repeated "A" is dropped, and the names keep the order in which they first appear.
    EXPECT_EQ(form.GetLayerNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(LSettingTest, BuildCommandConvertsEachArgumentOrKeepsItsDefault) {
    struct Case {
        const char* key;
        const char* text;
        std::string expected;  // the member as text after construction
        engine::LogType logType;
        const char* message;  // nullptr: no message
    };
    // Maps an argument key to the member it sets. The two differ for export and split, which fill
    // isExport and isSplit.
    const auto asText = [](const BuildCommand& c, const std::string& key) -> std::string {
        if (key == "target") return ToString(c.target);
        if (key == "versionCode") return std::to_string(c.versionCode);
        if (key == "isDevelopment") return c.isDevelopment ? "true" : "false";
        if (key == "export") return c.isExport ? "true" : "false";
        if (key == "split") return c.isSplit ? "true" : "false";
        if (key == "isAppBundle") return c.isAppBundle ? "true" : "false";
        if (key == "define") return c.define;
        if (key == "appName") return c.appName;
        if (key == "version") return c.version;
        return "?";
    };
    // Booleans ignore case but accept only the words true and false; "yes" and "1" log an error
    // and leave the default. Integers may have blanks around them, yet "12a" is refused as a whole
    // and not read as 12. Texts are taken as they stand, blanks included, and an empty appName
    // replaces the default name.
    const Case cases[] = {
        {"export", "True", "true", engine::LogType::Log, nullptr},
        {"export", "FALSE", "false", engine::LogType::Log, nullptr},
        {"split", "yes", "false", engine::LogType::Error, "ToBool error yes"},
        {"isDevelopment", "true", "true", engine::LogType::Log, nullptr},
        {"isAppBundle", "1", "false", engine::LogType::Error, "ToBool error 1"},
        {"versionCode", " 12 ", "12", engine::LogType::Log, nullptr},
        {"versionCode", "12a", "0", engine::LogType::Warning, "ToInt error =[12a]"},
        {"target", "StandaloneLinux64", "StandaloneLinux64", engine::LogType::Log, nullptr},
        {"define", " A;B ", " A;B ", engine::LogType::Log, nullptr},
        {"appName", "", "", engine::LogType::Log, nullptr},
        {"version", "2.0.1.7", "2.0.1.7", engine::LogType::Log, nullptr},
        {"unrelated", "x", "?", engine::LogType::Log, nullptr},
    };
    for (const auto& c : cases) {
        log_.clear();
        const BuildCommand command(std::map<std::string, std::string>{{c.key, c.text}});
        // This key has no member to compare, so the row checks only that an unknown argument is
        // ignored without a message.
        if (std::string(c.key) != "unrelated") {
            EXPECT_EQ(asText(command, c.key), c.expected) << c.key << "=" << c.text;
        }
        if (c.message != nullptr) {
            EXPECT_TRUE(log_.contains(c.logType, c.message)) << c.key << "=" << c.text;
        } else {
            EXPECT_TRUE(log_.messages().empty()) << c.key << "=" << c.text;
        }
    }
    const BuildCommand defaults(std::map<std::string, std::string>{});
    // Comparing the JSON forms checks the stored members together, so a member added to the field
    // list is covered without a change here.
    EXPECT_EQ(engine::toJsonText(defaults, false), engine::toJsonText(BuildCommand{}, false));
}

TEST_F(LSettingTest, BuildCommandTargetMustBeAnExactPlatformName) {
    // Wrong case, a trailing blank, a number and an empty text all throw. Unlike a bad boolean or
    // integer, a bad target does not fall back to its default, so a build cannot go on for the
    // wrong platform.
    for (const char* name : {"android", "Android ", "13", ""}) {
        EXPECT_THROW(BuildCommand(std::map<std::string, std::string>{{"target", name}}),
                     BuildTargetParseError)
            << name;
    }
    const BuildCommand command({{"target", "Android"}, {"version", "1.2.0.3"}});
    EXPECT_EQ(command.GetVersionFileDir(), "Android_1.2.0.3");
}

TEST_F(LSettingTest, IncreaseDevelopVersionRaisesTheFourthPartOfTheSettingsVersion) {
    placeSetting(R"({"mBuildSetting":{"BuildCommandSet":{"version":"1.2.0.3"}}})");
    BuildCommand command;
    command.IncreaseDevelopVersion();
    EXPECT_EQ(command.version, "1.2.0.4");
    // Only the command it was called on changes; the settings keep 1.2.0.3.
    EXPECT_EQ(LSetting::Build()->BuildCommandSet.version, "1.2.0.3");

    LSetting::Build()->BuildCommandSet.IncreaseDevelopVersion();
    LSetting::Build()->BuildCommandSet.IncreaseDevelopVersion();
    EXPECT_EQ(LSetting::Build()->BuildCommandSet.version, "1.2.0.5");

    LSetting::Build()->BuildCommandSet.version = "1.2";
    command.IncreaseDevelopVersion();
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "ParseVersion error 1.2"));
    EXPECT_EQ(command.version, "0.0.0.1");

    // A version text with its platform reads its major part and stays plain numbers, so the
    // version folder names the platform once.
    LSetting::Build()->BuildCommandSet.version = "Android_3.2.0.9";
    command.IncreaseDevelopVersion();
    // The fourth part is raised as a number, so 9 becomes 10 and nothing carries into the third
    // part.
    EXPECT_EQ(command.version, "3.2.0.10");
    // The folder takes its platform from the command's target, so a prefix left in the version
    // would appear twice.
    EXPECT_EQ(command.GetVersionFileDir(), "Android_3.2.0.10");
}

TEST_F(LSettingTest, PasswordsFromTheEnvironmentAreNeverWrittenOrLogged) {
    const ScopedEnv ftp(VerSionSetting::kFTPPasswordVariable, "ftp-secret-1");
    // Has to be set before the command is built below, because the constructed command already
    // holds the value from the environment.
    const ScopedEnv store(BuildCommand::kKeystorePassVariable, "store-secret-2");
    placeSetting(fixture("FrameSetting.pretty.json"));
    // The member keeps the file's value and only the getter prefers the environment. That is why
    // Save can write the member without leaking the variable.
    EXPECT_EQ(LSetting::Version()->FTPPassword, "from-file");
    EXPECT_EQ(LSetting::Version()->GetFTPPassword(), "ftp-secret-1");

    // A reference into the cached record: the assignment below changes what Save writes, and no
    // reload may come between while it is in use.
    auto& command = LSetting::Build()->BuildCommandSet;
    command =
        BuildCommand({{"keystorePass", "on-the-command-line"}, {"keyaliasPass", "alias-secret-3"}});
    EXPECT_EQ(command.keystorePass, "store-secret-2");  // the environment wins
    EXPECT_EQ(command.keyaliasPass, "alias-secret-3");  // no variable set: the argument

    LSerialize::Save<LSetting>(true);
    const std::string written = readText(settingPath());
    for (const char* secret :
         {"ftp-secret-1", "store-secret-2", "alias-secret-3", "on-the-command-line"}) {
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
        // Messages of every log type are searched, not just warnings, and this includes those
        // written by the load and the save.
        for (const auto& message : log_.messages())
            EXPECT_EQ(message.text.find(secret), std::string::npos) << secret;
    }
    // The value that came from the file goes back into it unchanged, unlike the signing passwords,
    // which are written blank.
    EXPECT_NE(written.find("\"FTPPassword\": \"from-file\""), std::string::npos);
    // The signing passwords keep their members in the file, as blanks.
    EXPECT_NE(written.find("\"keystoreName\": \"\",\n            \"keystorePass\": \"\","),
              std::string::npos);
    EXPECT_NE(written.find("\"keyaliasName\": \"\",\n            \"keyaliasPass\": \"\""),
              std::string::npos);
}

TEST_F(LSettingTest, SigningPasswordsInTheFileAreNeverRead) {
    placeSetting(
        R"({"mBuildSetting":{"BuildCommandSet":{"keystoreName":"k","keystorePass":"store-secret",)"
        R"("keyaliasPass":"alias-secret"}}})");
    const auto& command = LSetting::Build()->BuildCommandSet;
    // Shows that the section was read, so the two blanks below are not the result of a skipped or
    // broken file.
    EXPECT_EQ(command.keystoreName, "k");
    EXPECT_EQ(command.keystorePass, "");
    EXPECT_EQ(command.keyaliasPass, "");
    LSerialize::Save<LSetting>(false);
    const std::string written = readText(settingPath());
    // The word is part of both values placed above, so one search covers both. Saving therefore
    // also removes signing passwords that an existing file held.
    EXPECT_EQ(written.find("secret"), std::string::npos);
    EXPECT_NE(
        written.find(R"("keystoreName":"k","keystorePass":"","keyaliasName":"","keyaliasPass":"")"),
        std::string::npos);
}

TEST_F(LSettingTest, ABrokenFileLogsNoneOfItsText) {
    // The text breaks off inside the password, so a parse message quoting the text near the error
    // would reveal it.
    placeSetting(R"({"mVerSionSetting":{"FTPUserName":"admin","FTPPassword":"ftp-secret-4)");
    EXPECT_EQ(LSetting::Version()->FTPPassword, "");
    EXPECT_EQ(log_.count(engine::LogType::Warning), 1);
    // Every message is checked because the details of a failed read are logged under another type
    // than the warning.
    for (const auto& message : log_.messages())
        EXPECT_EQ(message.text.find("ftp-secret"), std::string::npos) << message.text;
}

}  // namespace
}  // namespace lframe::test
