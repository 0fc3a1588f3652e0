/*
 * Follows messages from mesag to the screen, to the log file, or to "_error.msg" when no log was
 * handed over. The log's unit must be opened first and then passed to mesag as a negative number
 * in an "Initialize" request. From then on the run keeps the unit, and a later hand-over changes
 * nothing. Some texts are requests rather than messages, so they change or report state and print
 * nothing.
 */
#include "support/mesag.h"

#include <gtest/gtest.h>

#include "support/error_msg_file.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::read_file;

// std::tm counts years from 1900 and months from 0, so March 2019 is stored as 119 and 2. The
// fields not set here stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

// A run whose log file "tabulex.log" is open and handed to mesag.
struct LoggedRun {
  testing::ScratchDir dir;
  ScriptedConsole console;
  Run run{console};
  // The unit is opened before it is handed over, and its negative value is what marks the
  // hand-over.
  LoggedRun() {
    int lu = nextlu(run);
    int err = 0;
    opnfil(run, lu, "tabulex.log", "output", kKontrlReplace, err);
    mesag(run, "Initialize", -lu);
  }
  std::string log() {
    // Flushed first, because written text may still be in the buffer and missing from the file on
    // disk.
    run.units.file(run.mesag.lu)->flush();
    return read_file("tabulex.log");
  }
};

// Month and hour are padded with a blank, but day, minute and second with a zero. The year keeps
// two digits, so 2005 shows as 05.
TEST(ErrorStamp, FieldsArePaddedAsTheStampLinesShowThem) {
  EXPECT_EQ(error_stamp(at(2019, 3, 7, 9, 7, 2)), " 3/07/19 at  9:07:02");
  EXPECT_EQ(error_stamp(at(2005, 5, 1, 0, 0, 0)), " 5/01/05 at  0:00:00");
  EXPECT_EQ(error_stamp(at(2026, 12, 15, 23, 59, 58)), "12/15/26 at 23:59:58");
}

// "File only" still reaches the log after the request with -99, which shows that the first unit
// stays in use. "Initialize again" appears nowhere, although it was sent to both places.
TEST(Mesag, InitializeWritesNothingAndLaterMessagesGoToScreenThenLog) {
  LoggedRun r;
  EXPECT_EQ(r.console.output(), "");
  mesag(r.run, "First line", kScreenAndFile);
  mesag(r.run, "Initialize", -99);  // a second hand-over is ignored
  mesag(r.run, "Initialize again", kScreenAndFile);
  mesag(r.run, "Screen only", kScreenOnly);
  mesag(r.run, "File only", kFileOnly);
  EXPECT_EQ(r.console.output(), "First line\nScreen only\n");
  EXPECT_EQ(r.log(), "First line\nFile only\n");
}

// The screen gets at most 79 characters of a line while the log gets it whole. A leading backslash
// holds the line open for the next text, and blanks at the end of the held piece are dropped, so
// "Value: " and "12" give "Value:12". Two leading slashes put a line with one blank before the
// text, and an empty text is written as one blank.
TEST(Mesag, LineFormsAndLimits) {
  struct Case {
    std::vector<std::string> texts;
    std::string screen;
    std::string log;
  };
  const std::string m100(100, 'x');
  const std::string m139(139, 'y');
  const std::string m400 = std::string(399, 'z') + "!";
  const std::vector<Case> cases = {
      {{m100}, m100.substr(0, 79) + "\n", m100 + "\n"},
      {{m139}, m139.substr(0, 79) + "\n", m139 + "\n"},
      {{m400}, m400.substr(0, 79) + "\n", m400 + "\n"},
      {{"\\" + m139, "!"}, m139.substr(0, 79) + "\n", m139 + "!\n"},
      {{"\\Value:", "12"}, "Value:12\n", "Value:12\n"},
      {{"\\Value: ", "12"}, "Value:12\n", "Value:12\n"},
      {{"//Done"}, " \nDone\n", " \nDone\n"},
      {{"   "}, " \n", " \n"},
      {{""}, " \n", " \n"},
      {{"trailing   "}, "trailing\n", "trailing\n"},
  };
  for (const auto& c : cases) {
    LoggedRun r;
    for (const auto& text : c.texts) mesag(r.run, text, kScreenAndFile);
    EXPECT_EQ(r.console.output(), c.screen) << c.texts[0];
    EXPECT_EQ(r.log(), c.log) << c.texts[0];
  }
}

// "Get lu" writes the log's unit back through its third argument. "Set ktest" with 1 turns on
// tracing, which then surrounds the next message on the screen.
TEST(Mesag, GetLuAndSetKtestRequests) {
  LoggedRun r;
  int iwhere = 0;
  mesag(r.run, "Get lu", iwhere);
  EXPECT_EQ(iwhere, r.run.mesag.lu);
  mesag(r.run, "Set ktest", 1);
  mesag(r.run, "hello", kScreenOnly);
  EXPECT_EQ(r.console.output(),
            " >>In mesag - iwhere,text= 0, hello\n"
            "hello\n"
            " Did the write to screen\n"
            " <<Lv mesag..\n");
}

// The notice about the missing log comes once, before the first message, and isn't repeated for
// the second. The fixed clock makes the stamps predictable. The inner blocks end one run before
// the file is read or the next run starts.
TEST(Mesag, WithoutLogMessagesGoToErrorFileEachAfterItsOwnStamp) {
  testing::ScratchDir dir;
  {
    ScriptedConsole console;
    tabulex::Run run(console);
    run.now = [] { return at(2019, 3, 7, 9, 7, 2); };
    mesag(run, "first", kScreenAndFile);
    mesag(run, "second", kFileOnly);
    EXPECT_EQ(console.output(),
              " *Mesag: Output file not set, see \"_error.msg\" for messages.\nfirst\n");
  }
  EXPECT_EQ(read_file("_error.msg"),
            "-- Error message(s) written on:  3/07/19 at  9:07:02\nfirst\n"
            "-- Error message(s) added to existing file on:  3/07/19 at  9:07:02\nsecond\n");
  {
    // A later run appends; nothing of the old content is lost.
    ScriptedConsole console;
    tabulex::Run run(console);
    run.now = [] { return at(2020, 1, 2, 3, 4, 5); };
    mesag(run, "//third", kScreenAndFile);
  }
  EXPECT_EQ(read_file("_error.msg"),
            "-- Error message(s) written on:  3/07/19 at  9:07:02\nfirst\n"
            "-- Error message(s) added to existing file on:  3/07/19 at  9:07:02\nsecond\n"
            "-- Error message(s) added to existing file on:  1/02/20 at  3:04:05\n \nthird\n");
}

TEST(Mesag, NoUnitLeftForTheErrorFileEndsTheRunWithoutLooping) {
  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run(console);
  // Leaves no unit to hand out. The error file can't be opened then, and the message about that
  // must not need the error file itself, or the two would call each other without end.
  run.luNext = kLastUnit + 1;
  EXPECT_THROW(mesag(run, "needs the error file", kScreenAndFile), Stop);
  EXPECT_NE(console.output().find("Fatal err in nextlu(), no unit available"), std::string::npos);
}

}  // namespace
}  // namespace tabulex
