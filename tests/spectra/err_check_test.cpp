/*
 * Tests err_check, which compares a status with the expected one and, when they differ, writes one
 * message to console and log, then stops the run if the action is "stop". The fixture supplies the
 * run, and stop_of turns a thrown Stop into a value to examine.
 */
#include "spectra/err_check.h"

#include <gtest/gtest.h>

#include "spectra/spectra_fixture.h"

namespace tabulex::testing {
namespace {

using ErrCheckTest = SpectraTest;

TEST_F(ErrCheckTest, MatchingStatusDoesNothing) {
  EXPECT_FALSE(stop_of([&] { err_check(run, 0, 0, "Err reading Prds, ioer", "stop"); }));
  EXPECT_EQ(console.output(), "");
  EXPECT_EQ(log(), "");
}

TEST_F(ErrCheckTest, MismatchReportsAndStops) {
  // The trailing blanks belong to the test: they must vanish from the message, and "stop  " must
  // still stop.
  auto stop = stop_of([&] { err_check(run, -1, 0, "Err reading Prds, ioer  ", "stop  "); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->message(), "Stopping..");
  EXPECT_EQ(stop->status(), 1);
  const std::string message = "Err reading Prds, ioer =   -1, should be =    0\n";
  EXPECT_EQ(console.output(), message);
  EXPECT_EQ(log(), message);
}

struct MessageCase {
  int ioer;
  int expected;
  std::string text;
  std::string message;
};

TEST_F(ErrCheckTest, ComposesMessagesOfAtMost82Columns) {
  // With 57 characters the message takes 57 + 2 for " =" + 5 + 13 for ", should be =" + 5 = 82
  // columns. One more character makes 83, and a fixed message replaces it.
  const std::string text57(57, 'x');
  const MessageCase cases[] = {
      {-1, 0, "Err reading Prds, ioer", "Err reading Prds, ioer =   -1, should be =    0"},
      {2, 0, "V3file couldnt be opened, ier",
       "V3file couldnt be opened, ier =    2, should be =    0"},
      {123456, -7, "Big", "Big =123456, should be =   -7"},   // numbers are never cut
      {-1, 0, text57, text57 + " =   -1, should be =    0"},  // 82 columns: fits
      {-1, 0, text57 + "y", "Error writing err msg in err_check"},
  };
  for (const MessageCase& c : cases) {
    // Any action other than "stop" reports and goes on.
    err_check(run, c.ioer, c.expected, c.text, "continue");
  }
  std::string expected;
  for (const MessageCase& c : cases) expected += c.message + "\n";
  EXPECT_EQ(log(), expected);
}

}  // namespace
}  // namespace tabulex::testing
