// LTime_Date: the wall clock of the time module, a UNIX timestamp that advances with the engine's
// real time and can be re-synchronised to an outside clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace lframe {

/// A local date and time with millisecond precision.
using LDateTime = std::chrono::local_time<std::chrono::milliseconds>;

/// The timestamp is a base taken at creation (or at the last SyncTimestamp) plus the engine's
/// real time since then, so pauses, the time scale and device clock changes after the base do
/// not move it.
///
/// \code
///   auto& date = *lframe::LFrame::Time().Date;
///   date.SyncTimestamp(serverMillis);                  // trust the server from now on
///   std::int64_t now = date.NowTimestamp();            // serverMillis + real time since
///   lframe::LDateTime local = lframe::LTime_Date::ToDateTime(now);
/// \endcode
class LTime_Date {
public:
    /// Takes the base from the system clock and the engine's real time.
    LTime_Date();

    /// Milliseconds since 1970-01-01 00:00:00 UTC, now.
    [[nodiscard]] std::int64_t NowTimestamp() const;

    /// Moves the base to `utcTimestamp` (milliseconds since the epoch), and NowDateTime by the
    /// same amount.
    void SyncTimestamp(std::int64_t utcTimestamp);

    /// `utcTimestamp` (milliseconds since the epoch) as a date and time in the device's time zone.
    [[nodiscard]] static LDateTime ToDateTime(std::int64_t utcTimestamp);

    /// The local date and time of the base; it does not advance by itself.
    LDateTime NowDateTime{};

    std::int64_t _nowTimestamp = 0;  ///< the base, milliseconds since the epoch
    float localTick = 0.0f;          ///< the engine's real time since start when the base was taken
};

}  // namespace lframe
