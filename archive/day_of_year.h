#pragma once

// The aphorism of the day: whole days since 1 January of the current year,
// 00:00 local time; the entry is that index, or the index modulo the entry
// count when the archive is shorter.

#include <cstdint>

// 0 on 1 January, 364 on 31 December of a common year, 365 of a leap year.
int DayIndex(int year, int month, int day);
// -1 when the archive has no entries.
std::int32_t EntryIndexForDay(int dayIndex, std::int32_t entryCount);

// True for a date of the Gregorian calendar in the years 1 to 9999, the range of date-time values.
bool IsValidDate(int year, int month, int day);

// Conversions between calendar dates and date-time values (days since 30 December 1899).
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
void DecodeDate(double dateTime, int& year, int& month, int& day);
