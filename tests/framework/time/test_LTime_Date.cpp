// The wall clock: timestamp base plus real-time offset, synchronisation, and local dates in the
// device's time zone.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/FrameTime.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "time/LTime_Date.h"

namespace lframe::test {
namespace {

using namespace std::chrono;

// Checks LTime_Date on a stepped engine clock, where step moves real time by a known amount. A
// timestamp is a stored base plus the real time passed since that base was taken; synchronising
// replaces the base and shifts NowDateTime, which otherwise stands still. The conversion test
// needs no engine and sets the TZ variable instead.
class LTime_DateTest : public EngineFixture {};

// The time of day is added to midnight as durations, so hours, minutes and seconds are not
// range-checked: hour 24 would give the next day.
LDateTime Local(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    return LDateTime{local_days{year{y} / month{mo} / day{d}}} + hours{h} + minutes{mi} +
           seconds{s} + milliseconds{ms};
}

TEST_F(LTime_DateTest, TimestampAdvancesWithRealTimeOnly) {
    step(0.5);
    const LTime_Date date;
    const std::int64_t first = date.NowTimestamp();
    engine::Time::setTimeScale(0.0f);  // game time stands still; the timestamp does not
    step(0.75, 2);
    // Two steps of 0.75 s make 1500 ms; the tolerance of 1 ms absorbs rounding.
    EXPECT_NEAR(static_cast<double>(date.NowTimestamp() - first), 1500.0, 1.0);
}

TEST_F(LTime_DateTest, CreationTakesTheSystemClockAndItsLocalDate) {
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const LTime_Date date;
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The system clock cannot be stepped, so the base is bracketed between two readings.
    EXPECT_GE(date._nowTimestamp, before);
    EXPECT_LE(date._nowTimestamp, after);
    EXPECT_EQ(date.NowDateTime, LTime_Date::ToDateTime(date._nowTimestamp));
}

TEST_F(LTime_DateTest, SyncMovesTheBaseAndTheDateByTheSameAmount) {
    LTime_Date date;
    const LDateTime createdAt = date.NowDateTime;
    const std::int64_t server = date._nowTimestamp + 90'000;  // the server is 90 s ahead
    step(2.0);
    // The date shifts by the difference between the new base and the old one, 90 s. Measuring from
    // the current timestamp, already 2 s further on, would give 88 s.
    date.SyncTimestamp(server);
    EXPECT_EQ(date.NowTimestamp(), server);
    EXPECT_EQ(date.NowDateTime, createdAt + seconds{90});

    step(0.25, 2);
    // Only the 500 ms since the synchronisation count; the 2 s before it are dropped.
    EXPECT_EQ(date.NowTimestamp(), server + 500);
    EXPECT_EQ(date.NowDateTime, createdAt + seconds{90});  // does not advance by itself
}

// In a POSIX TZ string the sign is reversed: "<+08>-8" lies eight hours ahead of UTC.
TEST(LTime_DateConversionTest, ToDateTimeUsesTheDevicesTimeZone) {
    const struct {
        const char* tz;
        std::int64_t timestamp;
        LDateTime expected;
    } cases[] = {
        {"UTC0", 0, Local(1970, 1, 1, 0, 0, 0)},
        {"<+08>-8", 0, Local(1970, 1, 1, 8, 0, 0)},
        {"<-05>5", 0, Local(1969, 12, 31, 19, 0, 0)},
        {"<+0530>-5:30", 1'700'000'000'123, Local(2023, 11, 15, 3, 43, 20, 123)},
        {"UTC0", -1,
         Local(1969, 12, 31, 23, 59, 59, 999)},  // before the epoch: floor, not truncate
        // Daylight saving: Central European time, summer (+2) and winter (+1).
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'720'000'000'000, Local(2024, 7, 3, 11, 46, 40)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'705'000'000'000, Local(2024, 1, 11, 20, 6, 40)},
    };
    for (const auto& c : cases) {
        // Needs a name: an unnamed temporary would be gone before the conversion runs.
        const ScopedEnv zone("TZ", c.tz);
        EXPECT_EQ(LTime_Date::ToDateTime(c.timestamp), c.expected) << c.tz << " " << c.timestamp;
    }
}

}  // namespace
}  // namespace lframe::test
