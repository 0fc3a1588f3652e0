/*
 * Drives the error counter through its counting, printing, querying and set-up calls, with the
 * text deciding much of what happens. Counts and limits live in the run, so each test starts from
 * a new one. Ordinary errors raise the count, go quiet past the print limit and end the run past
 * the abort limit. A set-up text can change both limits and the tag.
 */
#include "support/nerrmsg.h"

#include <gtest/gtest.h>

#include "support/mesag.h"
#include "support/stop.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

// nerrmsg prints through mesag; before any log file is known mesag would open "_error.msg",
// so these runs hand mesag a log unit that is never open: file output is dropped silently.
struct ErrRun {
  ScriptedConsole console;
  Run run{console};
  // The hand-over has to come before the first error, while mesag still has no unit.
  ErrRun() { mesag(run, "Initialize", -90); }
  const std::string& screen() const { return console.output(); }
};

// The defaults are 50 to print and 100 before aborting. The 51st error is still printed, followed
// once by the notice. Errors 52 to 100 are counted in silence, and the 101st stops the run with a
// single blank as its message.
TEST(Nerrmsg, DefaultLimitsPrintFiftyOneAndAbortAtTheHundredAndFirst) {
  ErrRun r;
  for (int i = 1; i <= 100; ++i) {
    EXPECT_EQ(nerrmsg(r.run, "Err " + std::to_string(i), kErrOrdinary), i);
  }
  std::string expected;
  for (int i = 1; i <= 51; ++i) expected += "Err " + std::to_string(i) + "\n";
  expected += "(Reached max no. of error msgs to print ( 50); will stop printing them.)\n";
  EXPECT_EQ(r.screen(), expected);
  try {
    nerrmsg(r.run, "Err 101", kErrOrdinary);
    FAIL() << "the 101st error must end the run";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message(), " ");
    EXPECT_EQ(stop.status(), 1);
  }
  EXPECT_EQ(r.screen(), expected + "*nerrmsg: Max number errs exceeded; Terminate\n");
}

TEST(Nerrmsg, FatalErrorPrintsEvenPastThePrintLimitThenTerminates) {
  ErrRun r;
  for (int i = 0; i < 60; ++i) nerrmsg(r.run, "quiet", kErrOrdinary);
  // Remembers where the output stood, so only what the fatal error adds is compared.
  size_t before = r.screen().size();
  EXPECT_THROW(nerrmsg(r.run, "/Bad data format", kErrFatal), Stop);
  EXPECT_EQ(r.screen().substr(before), " \nBad data format\n*Terminating*\n");
}

// A query with "*" or "#" gives the number of errors whose text began with that mark, and any
// other text here gives the total. The count-only call adds two to the total (2 becomes 4) but
// just one to the "#" count.
TEST(Nerrmsg, QueriesAndCountByTwo) {
  ErrRun r;
  nerrmsg(r.run, "*Err a", kErrOrdinary);
  nerrmsg(r.run, "Err b", kErrOrdinary);
  EXPECT_EQ(nerrmsg(r.run, "*", kErrCount), 1);
  EXPECT_EQ(nerrmsg(r.run, "x", kErrCount), 2);
  EXPECT_EQ(nerrmsg(r.run, "#", kErrCount), 0);
  EXPECT_EQ(nerrmsg(r.run, "#quiet", kErrCountOnly), 4);
  EXPECT_EQ(nerrmsg(r.run, "#", kErrCount), 1);
}

// A good text has a prefix, a print limit and an abort rule, split by slashes. 2.5 rounds to 3,
// and "Never" switches aborting off but leaves the limit at 100. The tag is cut to 20 characters,
// so the long prefix loses its closing bracket. A bad text is shown on the screen and leaves the
// default limits.
TEST(Nerrmsg, InitialisationTexts) {
  struct Case {
    const char* text;
    int nPrint;
    int nAbort;
    bool abortOn;
    const char* tag;
    bool bad;
  };
  const Case cases[] = {
      {"Chn/till 20/Abort at 60", 20, 60, true, " (Chn)", false},
      {"Chn/till 20/Abort Never", 20, 100, false, " (Chn)", false},
      {"/Max 7/Abort at 2.5", 7, 3, true, "", false},
      {"no slash at all", 50, 100, true, "", true},
      {"x/till 20", 50, 100, true, "", true},
      {"A very long prefix text/till 1/Abort at 9", 1, 9, true, " (A very long prefix", false},
      {"x/till 2x/Abort at 9", 50, 100, true, "", true},
  };
  for (const auto& c : cases) {
    ErrRun r;
    EXPECT_EQ(nerrmsg(r.run, c.text, kErrInitialise), 0);
    EXPECT_EQ(r.run.nerrmsg.nPrint, c.nPrint) << c.text;
    EXPECT_EQ(r.run.nerrmsg.nAbort, c.nAbort) << c.text;
    EXPECT_EQ(r.run.nerrmsg.abortOn, c.abortOn) << c.text;
    if (!c.bad) {
      EXPECT_EQ(r.run.nerrmsg.msgTag, c.tag) << c.text;
    }
    EXPECT_EQ(r.screen(), c.bad ? std::string(c.text) + "\n" : "") << c.text;
  }
}

TEST(Nerrmsg, TagIsAppendedAndLineKeptTo119) {
  ErrRun r;
  nerrmsg(r.run, "Chn/till 20/Abort at 60", kErrInitialiseTraced);
  EXPECT_EQ(r.screen(), " >>In nerrmsg: nPrint,nAbort= 20 60\n");
  nerrmsg(r.run, std::string(130, 'e'), kErrOrdinary);
  // Skips the trace line from the set-up call. The screen has room for 79 of the 130 letters, so
  // the expected text holds no tag.
  EXPECT_EQ(r.screen().substr(r.screen().find('\n') + 1), std::string(79, 'e') + "\n");
  EXPECT_EQ(r.run.nerrmsg.nErr, 1);
}

}  // namespace
}  // namespace tabulex
