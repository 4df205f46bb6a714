// LVersionInfo: version texts read and written, and which server version is newer.
#include "update/LVersionInfo.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Checks how four-part versions are read, written and compared. ParseVersion gives no result of
// its own, so its outcome shows in the target and in the log, while TryParseVersion answers with a
// bool and stays silent. The tests therefore look at both places: at the numbers in the target and
// at what the fixture's log_ has collected.
class LVersionInfoTest : public EngineFixture {};

LVersionInfo V(int a, int b, int c, int d) {
    return {a, b, c, d};
}

TEST_F(LVersionInfoTest, ReadsPlainTextsAndVersionTextsAlike) {
    struct Case {
        const char* text;
        const char* parts;
    };
    // With two underscores the text is cut at the last one; a cut at the first would leave Beta_12
    // as the first piece.
    for (const Case& c : {Case{"1.2.0.4", "1.2.0.4"}, Case{"Android_1.2.0.4", "1.2.0.4"},
                          Case{"Android_Beta_12.0.3.7", "12.0.3.7"},
                          Case{" 3 . 4 .5. 6\r\n", "3.4.5.6"}, Case{"_7.0.0.1", "7.0.0.1"}}) {
        LVersionInfo version;
        LVersionInfo::ParseVersion(c.text, version);
        EXPECT_EQ(version.NumberText(), c.parts) << c.text;
    }
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(LVersionInfoTest, ItsOwnVersionTextReadsBackTheSameNumbers) {
    const LVersionInfo written = V(1, 2, 0, 4);
    EXPECT_EQ(written.VesionText(), "Android_1.2.0.4");
    LVersionInfo read;
    LVersionInfo::ParseVersion(written.VesionText(), read);
    EXPECT_TRUE(read.IsSameVersion(written));
}

TEST_F(LVersionInfoTest, TextsWithoutFourPiecesLeaveTheTargetAsItWas) {
    for (const char* text : {"1.2.0", "1.2.0.4.5", "", "Android_1.2"}) {
        // Preset to numbers other than zero, so that an untouched target can be told from one that
        // was reset.
        LVersionInfo version = V(9, 9, 9, 9);
        LVersionInfo::ParseVersion(text, version);
        EXPECT_TRUE(version.IsSameVersion(V(9, 9, 9, 9))) << text;
        EXPECT_TRUE(
            log_.contains(engine::LogType::Error, std::string("ParseVersion error ") + text));
    }
}

TEST_F(LVersionInfoTest, APieceThatIsNoNumberReadsAsZeroWithAWarning) {
    LVersionInfo version = V(9, 9, 9, 9);
    // The dots give four pieces, 1, x, 3 and an empty one, so the text is accepted and the two bad
    // pieces become 0, each with its own warning.
    LVersionInfo::ParseVersion("1.x.3.", version);
    EXPECT_EQ(version.NumberText(), "1.0.3.0");
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "ToInt error =[x]"));
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "ToInt error =[]"));
}

TEST_F(LVersionInfoTest, TheStrictFormTakesOnlyFourNumbers) {
    LVersionInfo version;
    EXPECT_TRUE(LVersionInfo::TryParseVersion("Android_1.2.0.4", version));
    EXPECT_EQ(version.NumberText(), "1.2.0.4");
    for (const char* text :
         {"1.2.0", "1.x.0.4", "1.2.0.-4", "1.2.0.4 ", "1..0.4", "1.2.0.99999999999"})
        EXPECT_FALSE(LVersionInfo::TryParseVersion(text, version)) << text;
    EXPECT_EQ(version.NumberText(), "1.2.0.4");
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(LVersionInfoTest, TheServerIsNewerInOrderOfSignificance) {
    struct Case {
        LVersionInfo local, server;
        bool newer;
    };
    for (const Case& c : {
             Case{V(0, 0, 0, 0), V(0, 0, 0, 1), true},
             Case{V(1, 0, 0, 3), V(1, 0, 0, 3), false},
             Case{V(2, 0, 0, 0), V(1, 5, 0, 0), false},  // a lower major is older, whatever follows
             Case{V(1, 2, 3, 5), V(1, 2, 3, 4), false},
             Case{V(1, 2, 3, 4), V(1, 2, 3, 5), true},
             Case{V(1, 9, 9, 9), V(2, 0, 0, 0), true},
             Case{V(1, 2, 9, 0), V(1, 3, 0, 0), true},
         }) {
        EXPECT_EQ(c.local.CheckVersion(c.server), c.newer)
            << c.local.NumberText() << " against " << c.server.NumberText();
    }
    const LVersionInfo local = V(1, 0, 0, 0);
    // CheckVersion logs on each call, so the lines of the loop above must go before the exact list
    // is compared.
    log_.clear();
    (void)local.CheckVersion(V(1, 0, 0, 1));
    EXPECT_EQ(log_.texts(engine::LogType::Log),
              (std::vector<std::string>{"ServerVersion: Android_1.0.0.1",
                                        "LocalVersion: Android_1.0.0.0"}));
}

}  // namespace
}  // namespace lframe::test
