// LTime_Date: timestamp base plus real-time offset, and local-time conversion.
#include "time/LTime_Date.h"

#include <ctime>

#include "engine/frame/FrameTime.h"
#include "time/LTime.h"

namespace lframe {

namespace {

std::int64_t SystemNowMsec() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Floor division, so that instants before 1970 land on the right second.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
    std::int64_t q = value / by;
    if ((value % by != 0) && ((value < 0) != (by < 0))) --q;
    return q;
}

}  // namespace

LTime_Date::LTime_Date()
    : _nowTimestamp(SystemNowMsec()), localTick(engine::Time::realtimeSinceStartup()) {
    NowDateTime = ToDateTime(_nowTimestamp);
}

std::int64_t LTime_Date::NowTimestamp() const {
    return _nowTimestamp + LTime::SecondToMsec(engine::Time::realtimeSinceStartup() - localTick);
}

void LTime_Date::SyncTimestamp(std::int64_t utcTimestamp) {
    NowDateTime += std::chrono::milliseconds(utcTimestamp - _nowTimestamp);
    _nowTimestamp = utcTimestamp;
    localTick = engine::Time::realtimeSinceStartup();
}

LDateTime LTime_Date::ToDateTime(std::int64_t utcTimestamp) {
    using namespace std::chrono;
    const std::int64_t wholeSeconds = FloorDiv(utcTimestamp, 1000);
    const std::int64_t millis = utcTimestamp - wholeSeconds * 1000;
    const std::time_t t = static_cast<std::time_t>(wholeSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // Out of the C library's range: fall back to UTC rather than a meaningless value.
        return LDateTime{milliseconds(utcTimestamp)};
    }
    const local_days day{year{local.tm_year + 1900} /
                         month{static_cast<unsigned>(local.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return LDateTime{day} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} +
           milliseconds{millis};
}

}  // namespace lframe
