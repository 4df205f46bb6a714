// Change events of data records: subscribe, unsubscribe, notify, the negative-id broadcast,
// the absent id, and the record-type check.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LBase_Data.h"
#include "core/LFrameExtension_Callbacks.h"

namespace lframe::test {
namespace {

using LFrameExtension::CallChangeEvent;
using LFrameExtension::SetChangeEvent;

// The values matter, not the names: All is negative and so broadcasts, while Coins and
// OtherEvent::One are both 1 and so share an entry.
enum class PlayerEvent { Coins = 1, Level = 2, All = -1 };
enum class OtherEvent { Zero = 0, One = 1 };

struct PlayerData : LBase_Data {
    int coins = 0;
};
struct ShopData : LBase_Data {};

struct ChangeEventTest : ::testing::Test {
    // Each call makes an action with an identity of its own, even for a name used before. To
    // unsubscribe later, keep the returned action and pass that same one.
    FrameAction<PlayerData&> Listener(const std::string& name) {
        return FrameAction<PlayerData&>([this, name](PlayerData& data) {
            calls.push_back(name + ":" + std::to_string(data.coins));
        });
    }
    PlayerData player;
    std::vector<std::string> calls;
};

TEST_F(ChangeEventTest, SubscribersOfTheIdReceiveTheRecord) {
    const auto coins = Listener("coins");
    SetChangeEvent(player, coins, true, PlayerEvent::Coins);
    SetChangeEvent(player, Listener("level"), true, PlayerEvent::Level);
    // Set after subscribing: the listener gets the record by reference and reads the value at the
    // time of the call, hence "coins:5".
    player.coins = 5;
    CallChangeEvent(player, PlayerEvent::Coins);
    EXPECT_EQ(calls, (std::vector<std::string>{"coins:5"}));

    calls.clear();
    CallChangeEvent(player, OtherEvent::One);  // same number, other enumeration: same entry
    EXPECT_EQ(calls, (std::vector<std::string>{"coins:5"}));

    calls.clear();
    SetChangeEvent(player, coins, false, PlayerEvent::Coins);
    CallChangeEvent(player, PlayerEvent::Coins);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(player.OnDataChange.contains(1));  // the entry stays, absent
    EXPECT_FALSE(player.OnDataChange.at(1));
}

TEST_F(ChangeEventTest, NegativeIdBroadcastsToEveryEntryOnce) {
    SetChangeEvent(player, Listener("level"), true, PlayerEvent::Level);
    const auto coins = Listener("coins");
    SetChangeEvent(player, coins, true, PlayerEvent::Coins);
    // The same action added again counts as a second subscription, so a single broadcast calls it
    // twice.
    SetChangeEvent(player, coins, true, PlayerEvent::Coins);
    SetChangeEvent(player, Listener("zero"), true, std::nullopt);
    CallChangeEvent(player, PlayerEvent::All);
    // Ids are served in ascending order, 0, 1, 2, although level (2) subscribed first and zero (0)
    // last.
    EXPECT_EQ(calls, (std::vector<std::string>{"zero:0", "coins:0", "coins:0", "level:0"}));
}

TEST_F(ChangeEventTest, AbsentIdCountsAsZero) {
    SetChangeEvent(player, Listener("zero"), true, OtherEvent::Zero);
    CallChangeEvent(player, std::optional<PlayerEvent>());
    CallChangeEvent(player, std::nullopt);
    // An optional that holds a value uses it, here 2, and so does not fall back to id 0.
    CallChangeEvent(player, std::optional<PlayerEvent>(PlayerEvent::Level));  // nobody there
    EXPECT_EQ(calls, (std::vector<std::string>{"zero:0", "zero:0"}));
}

TEST_F(ChangeEventTest, UnsubscribingWhatWasNeverAddedChangesNothing) {
    SetChangeEvent(player, Listener("a"), true, PlayerEvent::Coins);
    SetChangeEvent(player, Listener("a"), false, PlayerEvent::Coins);  // another identity
    // Nobody has subscribed to id 2, yet this call leaves an absent entry there, which the
    // broadcast below has to pass over.
    SetChangeEvent(player, Listener("b"), false, PlayerEvent::Level);
    CallChangeEvent(player, PlayerEvent::All);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:0"}));
    EXPECT_TRUE(player.OnDataChange.contains(2));
}

TEST_F(ChangeEventTest, AnotherRecordTypeOnTheSameIdIsAnInvalidCast) {
    // Seen through its base, a derived record has another static type: its subscribers'
    // signature differs from what the id already holds.
    struct VipData : PlayerData {};
    VipData vip;
    // The explicit template argument fixes the record type of the entry. The first subscriber of
    // an id decides which type the later ones must have.
    SetChangeEvent<PlayerData>(vip, Listener("player"), true, PlayerEvent::Coins);
    EXPECT_THROW(SetChangeEvent<VipData>(vip, FrameAction<VipData&>([](VipData&) {}), true,
                                         PlayerEvent::Coins),
                 LInvalidCastException);
    CallChangeEvent<VipData>(vip, PlayerEvent::Coins);  // wrong type for the entry: skipped
    // Still reaches the first listener, so the refused subscription left the entry as it was.
    CallChangeEvent<PlayerData>(vip, PlayerEvent::Coins);
    EXPECT_EQ(calls, (std::vector<std::string>{"player:0"}));
}

// ShopData overrides nothing, so these are the base's own answers: both checks say true, and
// cleaning up a record without subscribers is allowed.
TEST(LBaseDataTest, DefaultHooks) {
    ShopData shop;
    EXPECT_TRUE(shop.Init());
    EXPECT_TRUE(shop.CleanupOnSceneChanged());
    shop.CleanUp();
    EXPECT_TRUE(shop.OnDataChange.empty());
}

}  // namespace
}  // namespace lframe::test
