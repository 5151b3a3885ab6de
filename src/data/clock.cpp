/*
 * Reads the system clock and turns second counts into UTC dates and file stamps by integer
 * arithmetic alone, without the C library's time functions. A stamp is built by splitting seconds
 * into days and a remainder, then days into a date.
 */
#include "data/clock.h"

#include <chrono>
#include <cstdio>

namespace tovimar {

uint64_t unix_time_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // Without this test a negative count would wrap to a huge unsigned number.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

uint64_t unix_millis_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return millis > 0 ? static_cast<uint64_t>(millis) : 0;
}

// Howard Hinnant's days-to-civil algorithm.
CivilDate civil_from_days(int64_t days) {
    // Moves day 0 to 1 March of year 0, so a leap day ends its year. Day 0 becomes 719468: era 4,
    // year of era 369, day of year 306, month index 10, hence 1 January 1970.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{m <= 2 ? y + 1 : y, m, d};
}

UtcDateTime utc_from_unix(int64_t unix_seconds) {
    int64_t days = unix_seconds / 86400;
    int64_t rest = unix_seconds % 86400;
    // Division truncates toward zero: -1 gives day 0, rest -1, corrected to day -1, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const auto secs = static_cast<unsigned>(rest);
    return UtcDateTime{civil_from_days(days), secs / 3600, secs / 60 % 60, secs % 60};
}

std::string utc_file_stamp(int64_t unix_seconds) {
    const UtcDateTime t = utc_from_unix(unix_seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld%02u%02u-%02u%02u%02u",
                  static_cast<long long>(t.date.year), t.date.month, t.date.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace tovimar
