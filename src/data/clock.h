#pragma once
// Wall-clock helpers: seconds since 1970 and the proleptic Gregorian calendar in UTC.

#include <cstdint>
#include <string>

namespace tovimar {

struct CivilDate {
    int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
};

struct UtcDateTime {
    CivilDate date;
    unsigned hour, minute, second;
};

// Seconds since 1970-01-01 UTC (0 for a clock before 1970).
uint64_t unix_time_now();

// Milliseconds since 1970-01-01 UTC, truncated (0 for a clock before 1970).
uint64_t unix_millis_now();

// The calendar date of a day count since 1970-01-01 (negative counts too).
CivilDate civil_from_days(int64_t days_since_epoch);

UtcDateTime utc_from_unix(int64_t unix_seconds);

// "YYYYMMDD-HHMMSS".
std::string utc_file_stamp(int64_t unix_seconds);

}  // namespace tovimar
