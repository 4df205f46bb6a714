// Reference pools: counters, reuse of released records, the double-release check and the report.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FrameLife.h"
#include "core/LReferenceObject.h"
#include "engine/log/LogCapture.h"

namespace lframe::test {
namespace {

// damage stands for the state a reset must clear. CleanUp leaves cleanUps and steps alone, so the
// count of resets survives reuse; steps is not owned and may be null, in which case no calls are
// noted.
struct SHit : LReferenceObject<SHit> {
    int damage = 0;
    int cleanUps = 0;
    std::vector<std::string>* steps = nullptr;
    void CleanUp() override {
        damage = 0;
        ++cleanUps;
        if (steps) steps->push_back("CleanUp");
    }
    void CleanUpCustom() override {
        if (steps) steps->push_back("CleanUpCustom");
    }
};

struct SOther : LReferenceObject<SOther> {
    void CleanUp() override {}
};

// The defaulted comparison lets one EXPECT_EQ check all three counters, written in the order new,
// pop, push.
struct Counters {
    int newCount, popCount, pushCount;
    bool operator==(const Counters&) const = default;
};
Counters Read(const ReferencePool<SHit>& pool) {
    return {pool.newCount, pool.popCount, pool.pushCount};
}

// Pools last one framework life; with no engine here, each test ends its own, so the next test's
// pools start empty.
struct ReferencePoolTest : ::testing::Test {
    // The body runs before the members are destroyed, so log is still capturing while the pools
    // are ended.
    ~ReferencePoolTest() override { FrameLife::End(); }
    engine::LogCapture log;
};

TEST_F(ReferencePoolTest, GetCreatesOnlyWhenEmptyAndReusesTheReleasedRecord) {
    // A reference to the type's static pool, so each Read below sees the current counters.
    auto& pool = SHit::s_Rebuilders;
    std::shared_ptr<SHit> first = SHit::Get();
    EXPECT_EQ(Read(pool), (Counters{1, 1, 0}));

    first->damage = 40;
    first->MarkInvalid();
    EXPECT_FALSE(first->IsValid);
    std::vector<std::string> steps;
    // Attached only after Get, so the list holds just the calls made by Release.
    first->steps = &steps;
    first->Release();
    EXPECT_EQ(steps, (std::vector<std::string>{"CleanUp", "CleanUpCustom"}));
    EXPECT_EQ(Read(pool), (Counters{1, 1, 1}));

    std::shared_ptr<SHit> again = SHit::Get();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->damage, 0);
    EXPECT_TRUE(again->IsValid);
    // Only the pop counter moved: the record came off the stack and nothing was created.
    EXPECT_EQ(Read(pool), (Counters{1, 2, 1}));

    // The record fetched here is never released, but it still counts as one new and one pop.
    EXPECT_NE(SHit::Get(), first);  // the stack is empty again
    EXPECT_EQ(Read(pool), (Counters{2, 3, 1}));
    EXPECT_EQ(SOther::s_Rebuilders.popCount, 0);  // one pool per type
}

TEST_F(ReferencePoolTest, ReleasingTheTopRecordAgainIsRefusedButStillResets) {
    std::shared_ptr<SHit> hit = SHit::Get();
    hit->Release();
    // Dirties the record while it lies in the pool, to show that the second Release resets it even
    // though it is refused.
    hit->damage = 9;
    hit->Release();
    EXPECT_EQ(log.count(engine::LogType::Error, "Internal error.element is already released"), 1);
    EXPECT_EQ(hit->damage, 0);
    EXPECT_EQ(hit->cleanUps, 2);
    // Two resets but one push: the refused call leaves both the counter and the stack as they
    // were.
    EXPECT_EQ(SHit::s_Rebuilders.pushCount, 1);
    EXPECT_EQ(SHit::s_Rebuilders.FreeCount(), 1);
}

TEST_F(ReferencePoolTest, AnEarlierRecordReleasedTwiceIsPooledTwice) {
    std::shared_ptr<SHit> a = SHit::Get();
    std::shared_ptr<SHit> b = SHit::Get();
    a->Release();
    b->Release();
    // The check looks only at the top of the stack, which is b, so this passes without an error.
    // The stack is then a, b, a, and three Gets hand out a twice, giving two holders the same
    // record.
    a->Release();
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    EXPECT_EQ(SHit::Get(), a);
    EXPECT_EQ(SHit::Get(), b);
    EXPECT_EQ(SHit::Get(), a);
}

TEST_F(ReferencePoolTest, InspectPoolWarnsWhileRecordsAreOut) {
    // Nothing has been released yet, so each Get creates a record and both new and pop reach 3.
    std::vector<std::shared_ptr<SHit>> held = {SHit::Get(), SHit::Get(), SHit::Get()};
    held[0]->Release();
    held[1]->Release();
    // The report goes out as a warning while pop exceeds push, here 3 against 2, and as a plain
    // log line once they match.
    SHit::InspectPool();
    EXPECT_EQ(log.texts(engine::LogType::Warning),
              (std::vector<std::string>{"SHit new = 3, pop = 3, push = 2"}));
    EXPECT_EQ(log.count(engine::LogType::Log), 0);

    held[2]->Release();
    SHit::InspectPool();
    EXPECT_EQ(log.texts(engine::LogType::Log),
              (std::vector<std::string>{"SHit new = 3, pop = 3, push = 3"}));
}

}  // namespace
}  // namespace lframe::test
