// LEnum: shared numbering across derived classes, the registry, conversions and comparisons.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/LEnum.h"

namespace lframe::test {
namespace {

// A layer list shaped like the framework's, defined here so the test owns its numbering.
class TestLayers : public lframe::LEnum {
public:
    using LEnum::LEnum;
};

class TestColours : public lframe::LEnum {
public:
    using LEnum::LEnum;
};

std::vector<std::string> allNames() {
    std::vector<std::string> names;
    lframe::LEnum::ForEach([&](const lframe::LEnum& e) { names.push_back(e.Name()); });
    return names;
}

// The registry keeps every member the program ever made, so each test looks at what it added and
// uses numbers of its own.
class LEnumTest : public ::testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> added() const {
        std::vector<std::string> names = allNames();
        names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before_));
        return names;
    }

private:
    std::size_t before_ = allNames().size();
};

// Where the numbering starts shows only in a new process, before any test made a member: there,
// the first member made without a number follows the members the program made before main (a
// program on the framework holds its layer list, which ends at 32), and gets 0 when there are none.
TEST(LEnumFreshProgramTest, TheFirstUnnumberedMemberFollowsWhatTheProgramMadeBeforeMain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int expected = 0;
            lframe::LEnum::ForEach([&](const lframe::LEnum& e) { expected = e.Value() + 1; });
            TestColours first("first");
            std::exit(first.Value() == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LEnumTest, NumberingIsSharedByEveryDerivedClass) {
    TestColours first("first", 100);
    TestLayers second("second");
    TestColours numbered("numbered", 110);
    TestLayers after("after");
    EXPECT_EQ(second.Value(), 101);
    EXPECT_EQ(numbered.Value(), 110);
    EXPECT_EQ(after.Value(), 111);
    TestLayers lower("lower", 103);
    TestLayers next("next");
    EXPECT_EQ(next.Value(), 104);  // the counter follows the last given number, even downwards
    EXPECT_EQ(added(),
              (std::vector<std::string>{"first", "second", "numbered", "after", "lower", "next"}));
}

TEST_F(LEnumTest, LayerListConvertsBothWays) {
    const TestLayers def("Default", 0), fx("TransparentFX", 1), ray("IgnoreRaycast", 2),
        e3("Empty_3", 3), water("Water", 4), ui("UI", 5), e6("Empty_6", 6), end("Layers_End", 32);
    int endNumber = end;
    EXPECT_EQ(endNumber, 32);
    EXPECT_EQ(static_cast<lframe::LEnum>(5).Name(), "UI");
    EXPECT_EQ(static_cast<TestLayers>(2).ToString(), "IgnoreRaycast");

    const auto forty = static_cast<lframe::LEnum>(40);
    EXPECT_EQ(forty.Name(), "40");
    EXPECT_EQ(forty.Value(), 40);
    auto again = static_cast<lframe::LEnum>(40);
    again.SetName("renamed");
    EXPECT_EQ(forty.Name(), "renamed") << "the second conversion must return the registered member";
    EXPECT_EQ(lframe::LEnum("afterForty").Value(), 41);

    int count = 0;
    for (int layer = 0; layer < end; ++layer) ++count;  // the frame guard's loop bound
    EXPECT_EQ(count, 32);
}

TEST_F(LEnumTest, EqualNumbersCompareAndHashAlikeAndOnlyTheFirstIsRegistered) {
    TestLayers a("a", 7);
    TestColours b("b", 7);
    TestLayers c("c", 8);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(static_cast<const lframe::LEnum*>(nullptr)));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::hash<lframe::LEnum>{}(a), std::hash<lframe::LEnum>{}(b));
    EXPECT_EQ(static_cast<lframe::LEnum>(7).Name(), "a");

    std::unordered_set<lframe::LEnum> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);

    EXPECT_EQ(a.CompareTo(c), -1);
    EXPECT_EQ(c.CompareTo(a), 1);
    EXPECT_EQ(a.CompareTo(b), 0);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(c > b);
    EXPECT_TRUE(c >= a);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a == 7);  // against a plain number: compares, creates nothing
    EXPECT_EQ(added().size(), 3u);
}

TEST_F(LEnumTest, CopiesReferToTheSameMember) {
    TestLayers original("original", 400);
    lframe::LEnum copy = original;
    copy.SetName("changed");
    EXPECT_EQ(original.Name(), "changed");
    std::vector<std::string> seen;
    lframe::LEnum::ForEach([&](const lframe::LEnum& e) {
        seen.push_back(e.Name());
        if (e.Name() == "changed")
            lframe::LEnum made("madeDuringWalk");  // not visited by this walk
    });
    EXPECT_EQ(seen.back(), "changed");
    EXPECT_EQ(added(), (std::vector<std::string>{"changed", "madeDuringWalk"}));
}

}  // namespace
}  // namespace lframe::test
