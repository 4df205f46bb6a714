// The default build is the thistle edition (tests/front/emberfolk covers the other one).
#include "front/Util.h"

#include <gtest/gtest.h>

#include "front/Edition.h"
#include "front/FrontSettings.h"

namespace lframe::test {
namespace {

// Both editions get different addresses, so the one returned shows which edition the lookup
// picked.
TEST(Util, TheDefaultBuildIsTheThistleEdition) {
    front::FrontSettings settings;
    settings.fansUrlThistle = "https://fans.example.org/thistle";
    settings.fansUrlEmberfolk = "https://fans.example.org/emberfolk";
    front::FrontSettings::configure(settings);

    const auto& util = front::Util::Instance();
    EXPECT_EQ(&util, &front::Util::Instance());
    EXPECT_EQ(front::builtEdition(), front::Edition::Thistle);
    EXPECT_TRUE(util.IsThistlesPackage);
    EXPECT_EQ(util.GetEmailTitle(), "wrenplay_thistlefolk");
    EXPECT_EQ(util.GetFansUrl(), "https://fans.example.org/thistle");
}

// Only the other edition's address is set: the lookup must give an empty string rather than fall
// back to that one.
TEST(Util, AnEditionWithoutAFanPageSettingHasAnEmptyAddress) {
    front::FrontSettings settings;
    settings.fansUrlEmberfolk = "https://fans.example.org/emberfolk";
    // If the test above ran in the same process, its thistle address must not survive this call.
    front::FrontSettings::configure(settings);
    EXPECT_EQ(front::Util::Instance().GetFansUrl(), "");
}

}  // namespace
}  // namespace lframe::test
