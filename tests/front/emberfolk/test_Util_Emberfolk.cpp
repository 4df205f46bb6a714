// The same sources built as the second edition.
#include <gtest/gtest.h>

#include "front/Edition.h"
#include "front/FrontSettings.h"
#include "front/Util.h"

namespace lframe::test {
namespace {

// Both addresses are configured with different values, so GetFansUrl() passes only by choosing on
// the built edition; handing back the thistle address would fail the last check. The edition is
// fixed when the sources are built, so nothing here selects it.
TEST(UtilEmberfolk, TheSecondEditionHasItsOwnFlagSubjectAndFanPage) {
    front::FrontSettings settings;
    settings.fansUrlThistle = "https://fans.example.org/thistle";
    settings.fansUrlEmberfolk = "https://fans.example.org/emberfolk";
    front::FrontSettings::configure(settings);

    const auto& util = front::Util::Instance();
    EXPECT_EQ(front::builtEdition(), front::Edition::Emberfolk);
    EXPECT_EQ(front::editionName(front::builtEdition()), "emberfolk");
    EXPECT_FALSE(util.IsThistlesPackage);
    EXPECT_EQ(util.GetEmailTitle(), "wrenplay_emberfolk");
    EXPECT_EQ(util.GetFansUrl(), "https://fans.example.org/emberfolk");
}

}  // namespace
}  // namespace lframe::test
