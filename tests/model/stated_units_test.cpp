#include "model/stated_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulex::model {
namespace {

// Header lines, and the stated text and length unit read from them.
struct UnitsRow {
  std::vector<std::string> header;
  std::string stated;
  std::string length;
};

TEST(StatedUnits, TheStatedTextAndTheLengthUnitEachByItsOwnRule) {
  const UnitsRow rows[] = {
      {{"Station 8115", "Units: cm, seconds   "}, "cm, seconds", "cm"},
      {{"UNITS:  MM; sec --- rest"}, "MM; sec", "mm"},
      {{"units = m"}, "m", ""},                // the length unit wants "units:"
      {{"Units: g", "units: ft"}, "g", "ft"},  // the first line decides the text only
      {{"Units:", "Units: in"}, "", "in"},
      {{"Units: cms"}, "cms", ""},
      {{"no word here"}, "", ""},
      {{}, "", ""},
  };
  for (const UnitsRow& row : rows) {
    const StatedUnits units = parse_stated_units(row.header);
    const std::string first = row.header.empty() ? "" : row.header.front();
    EXPECT_EQ(units.stated, row.stated) << first;
    EXPECT_EQ(units.length, row.length) << first;
  }
}

}  // namespace
}  // namespace tabulex::model
