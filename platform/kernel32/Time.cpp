/*
 * Reads the system clocks and converts between 100-ns tick counts and calendar fields. A FILETIME
 * is joined into one 64-bit number, worked on as an integer and split again. The calendar
 * conversions go through a day count: FileTimeToSystemTime and SystemTimeToFileTime shift it by
 * kEpochDays, because the date algorithms count from 1970 and the ticks from 1601. The three
 * converters that can fail set the last error, return FALSE and leave the output untouched; no
 * state is kept between calls.
 */
#include <time.h>

#include "platform/kernel32/kernel32.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerDay = kTicksPerSecond * 86400;
// 100-ns ticks from 1 January 1601 to 1 January 1970.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ULL;
constexpr std::uint64_t kMaxTicks = 0x7FFFFFFFFFFFFFFFULL;

std::uint64_t TicksOf(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(std::uint64_t ticks)
{
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Days since 1 January 1970 for a proleptic Gregorian date, and back
// (the well-known era-based algorithms, valid for negative days too).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year: 29 February 2000 is in year 1999.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Months run from March = 0, and (153 * m + 2) / 5 is the days before month m: 0, 31, 61 for
    // March, April, May.
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 134774;

} // namespace

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    *time = FileTimeOf(kUnixEpochTicks + static_cast<std::uint64_t>(now.tv_sec) * kTicksPerSecond +
                       static_cast<std::uint64_t>(now.tv_nsec) / 100);
}

DWORD GetTickCount()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast keeps the count modulo 2^32, so the unsigned difference of two readings stays right
    // across one wrap.
    return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local)
{
    if (utc == nullptr || local == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::uint64_t ticks = TicksOf(*utc);
    const auto unixSeconds =
        static_cast<time_t>((static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(kUnixEpochTicks)) /
                            static_cast<std::int64_t>(kTicksPerSecond));
    tm parts{};
    if (::localtime_r(&unixSeconds, &parts) == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // tm_gmtoff is the zone's offset at that very instant, summer time included; UTC+1 adds
    // 36,000,000,000 ticks. Shifting the original ticks keeps the fraction of a second.
    const std::int64_t shifted = static_cast<std::int64_t>(ticks) + static_cast<std::int64_t>(parts.tm_gmtoff) *
                                                                        static_cast<std::int64_t>(kTicksPerSecond);
    if (shifted < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *local = FileTimeOf(static_cast<std::uint64_t>(shifted));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* time, LPSYSTEMTIME system)
{
    if (time == nullptr || system == nullptr || TicksOf(*time) > kMaxTicks) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::uint64_t ticks = TicksOf(*time);
    const auto days = static_cast<std::int64_t>(ticks / kTicksPerDay);
    const std::uint64_t inDay = ticks % kTicksPerDay;
    int year, month, day;
    CivilFromDays(days - kEpochDays, year, month, day);
    system->wYear = static_cast<WORD>(year);
    system->wMonth = static_cast<WORD>(month);
    system->wDay = static_cast<WORD>(day);
    system->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    system->wHour = static_cast<WORD>(inDay / (3600 * kTicksPerSecond));
    system->wMinute = static_cast<WORD>(inDay / (60 * kTicksPerSecond) % 60);
    system->wSecond = static_cast<WORD>(inDay / kTicksPerSecond % 60);
    // Ticks below a millisecond are dropped, so converting back can give a smaller FILETIME.
    system->wMilliseconds = static_cast<WORD>(inDay / 10'000 % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME time)
{
    // Starting at 1601 keeps the day count from going negative before the unsigned cast, and
    // stopping at 30827 keeps the ticks within kMaxTicks. wDayOfWeek is not looked at.
    if (system == nullptr || time == nullptr || system->wYear < 1601 || system->wYear > 30827 || system->wMonth < 1 ||
        system->wMonth > 12 || system->wDay < 1 || system->wDay > 31 || system->wHour > 23 || system->wMinute > 59 ||
        system->wSecond > 59 || system->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::int64_t days = DaysFromCivil(system->wYear, system->wMonth, system->wDay) + kEpochDays;
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(days) * kTicksPerDay +
        ((system->wHour * 60ULL + system->wMinute) * 60ULL + system->wSecond) * kTicksPerSecond +
        system->wMilliseconds * 10'000ULL;
    *time = FileTimeOf(ticks);
    return TRUE;
}
