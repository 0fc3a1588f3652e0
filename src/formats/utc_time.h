#pragma once

#include <string>
#include <string_view>

namespace tabulex {

// A date and time of day as a file writes it, in the file's own time zone.
struct CivilTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  double second = 0;  // with its fraction
};

// Reads an unsigned whole number of exactly `digits` digits at the front of `text` and drops it;
// false, with `text` as it was, when they are not all there.
bool take_digits(std::string_view& text, size_t digits, int& value);
// Drops `c` from the front of `text`; false when it does not stand there.
bool take_char(std::string_view& text, char c);

// The time `shiftSeconds` later (earlier when negative) in ISO 8601 with milliseconds and the
// zone letter Z, "2003-01-02T04:05:15.000Z": the caller shifts a zone's time to UTC. Empty when
// a field is out of its range (month 13, February 30, hour 24, second 61).
std::string iso_utc(const CivilTime& time, long long shiftSeconds = 0);

// The month and day of day `dayOfYear` (1 to 365, or 366 in a leap year) of `year`; false for a
// day beyond the year.
bool month_and_day(int year, int dayOfYear, int& month, int& day);

// Reads "YYYY/MM/DD hh:mm:ss" (blanks around ignored, seconds with an optional fraction); false
// for any other form.
bool read_slashed_date_time(std::string_view text, CivilTime& time);

}  // namespace tabulex
