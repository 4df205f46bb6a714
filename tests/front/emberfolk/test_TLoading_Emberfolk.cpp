// The loading screen as the emberfolk edition builds it.
#include "../LoadingScreenFixture.h"

namespace lframe::test {
namespace {

using TLoadingEmberfolk = LoadingScreenFixture;

TEST_F(TLoadingEmberfolk, ShowsOnlyTheEmberBackground) {
    load();
    EXPECT_TRUE(shown("Ember"));
    EXPECT_FALSE(shown("Thistles"));
}

}  // namespace
}  // namespace lframe::test
