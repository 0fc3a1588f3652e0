/*
 * Reads dates and times from text and turns them into UTC strings. The two take functions consume
 * a view from its front, so the slashed reader can chain them and stop at the first mismatch. That
 * reader checks the form only; a month of 13 passes it and is refused by iso_utc.
 */
#include "formats/utc_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "formats/number_field.h"

namespace tabulex {

// Reads an unsigned whole number of exactly `digits` digits at the front of `text` and drops it.
bool take_digits(std::string_view& text, size_t digits, int& value) {
  if (text.size() < digits) return false;
  // A failed call may leave a partial number here: "12a4" read as four digits leaves 12.
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(digits);
  return true;
}

bool take_char(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

std::string iso_utc(const CivilTime& time, long long shiftSeconds) {
  using namespace std::chrono;
  const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                            day{static_cast<unsigned>(time.day)}};
  if (time.year < 1 || time.year > 9999 || time.month < 1 || !date.ok()) return "";
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59) return "";
  // Written as a negation so that NaN is refused too. Second 60 passes and carries: 23:59:60
  // becomes 00:00:00 of the next day.
  if (!(time.second >= 0 && time.second < 61)) return "";
  // Rounding comes before the split into fields, so 59.9996 s carries into the next minute instead
  // of printing as 1000 thousandths.
  const auto instant = sys_days{date} + hours{time.hour} + minutes{time.minute} +
                       milliseconds{std::llround(time.second * 1000)} + seconds{shiftSeconds};
  // floor rounds toward the past, so the time of day stays non-negative for dates before 1970 as
  // well.
  const auto midnight = floor<days>(instant);
  const year_month_day shifted{midnight};
  const hh_mm_ss clock{instant - midnight};
  char text[40];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(shifted.year()),
      static_cast<unsigned>(shifted.month()), static_cast<unsigned>(shifted.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

bool month_and_day(int year, int dayOfYear, int& month, int& day) {
  using namespace std::chrono;
  const std::chrono::year y{year};
  if (!y.ok() || dayOfYear < 1 || dayOfYear > (y.is_leap() ? 366 : 365)) return false;
  // Day 60 is January 1 plus 59 days: March 1 in 2003, February 29 in 2004.
  const year_month_day date{sys_days{y / January / 1} + days{dayOfYear - 1}};
  month = static_cast<int>(static_cast<unsigned>(date.month()));
  day = static_cast<int>(static_cast<unsigned>(date.day()));
  return true;
}

bool read_slashed_date_time(std::string_view text, CivilTime& time) {
  text = trim_blanks(text);
  if (!take_digits(text, 4, time.year) || !take_char(text, '/') ||
      !take_digits(text, 2, time.month) || !take_char(text, '/') ||
      !take_digits(text, 2, time.day) || !take_char(text, ' ') ||
      !take_digits(text, 2, time.hour) || !take_char(text, ':') ||
      !take_digits(text, 2, time.minute) || !take_char(text, ':')) {
    return false;
  }
  // Seconds need two characters or more, so "5" is refused. On false, `time` keeps the fields
  // already read.
  return text.size() >= 2 && text[0] != '-' && text[0] != '+' &&
         read_real_number(text, time.second);
}

}  // namespace tabulex
