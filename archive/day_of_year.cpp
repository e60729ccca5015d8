/*
 * Turns calendar dates into day counts and back, and picks an archive entry from a day's index.
 * The date functions rest on daysFromCivil and its inverse civilFromDays, which count from
 * 1970-01-01; date-time values are the same counts moved to the 1899 epoch. IsValidDate and
 * DecodeDate check the range of what they get, while DayIndex and EncodeDateTime take their date
 * as given.
 */
#include "day_of_year.h"

#include <cmath>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, for any year.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years start in March here, which puts the leap day last; January and February belong to the
    // year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // April is month 1 of that year: (153 * 1 + 2) / 5 = 31 days come before it.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

const long long kDateTimeEpoch = daysFromCivil(1899, 12, 30);
// 1 January 0001 and 31 December 9999, the range of valid date-times.
constexpr double kMinDateTime = -693593.0;
// Exclusive: 31 December 9999 is day 2958465, and its hours lie below this bound.
constexpr double kMaxDateTime = 2958466.0;

} // namespace

int DayIndex(int year, int month, int day)
{
    return static_cast<int>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - daysFromCivil(year, 1, 1));
}

bool IsValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // A day past the month's end comes back as a day of the next month.
    int y = 0, m = 0, d = 0;
    // 30 February 2023 comes back as 2 March and is refused.
    civilFromDays(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)), y, m, d);
    return y == year && m == month && d == day;
}

std::int32_t EntryIndexForDay(int dayIndex, std::int32_t entryCount)
{
    if (entryCount <= 0)
        return -1;
    if (dayIndex >= 0 && dayIndex <= entryCount - 1)
        return dayIndex;
    // With 100 entries, day 365 gives 65; a negative remainder such as -1 becomes 99.
    const std::int32_t index = dayIndex % entryCount;
    return index < 0 ? index + entryCount : index;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const double days = static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDateTimeEpoch);
    const double time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
    // Before the epoch the time of day still counts forward: -1.25 is 29 December 1899, 06:00.
    return days < 0 ? days - time : days + time;
}

void DecodeDate(double dateTime, int& year, int& month, int& day)
{
    if (!std::isfinite(dateTime) || dateTime <= kMinDateTime - 1 || dateTime >= kMaxDateTime) {
        year = month = day = 0;
        return;
    }
    // Truncation, not floor, matches the encoding before the epoch: -1.25 gives day -1, 29
    // December 1899.
    civilFromDays(static_cast<long long>(std::trunc(dateTime)) + kDateTimeEpoch, year, month, day);
}
