/*
 * Runs parse_format over accepted and rejected Fortran-style descriptors and compares the count
 * per line, the field width and the two blank-padded format texts it hands back. Accepted rows go
 * through one shared fixture, while each rejected row gets its own console and Run, so its output
 * can be searched on its own. Two tests pin the trace text printed when ktest is 1. The last test
 * takes format texts of that same form and checks what read_format_fields and write_format_width
 * get out of them.
 */
#include "staging/parse_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/console.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so the start values below are fresh per test.
// They are not reset between calls of parse within one test.
class ParseFormatTest : public ::testing::Test {
 protected:
  void parse(std::string_view string, int ktest = 0) {
    parse_format(run, string, nperline, nwidthValu, readFormt, writeFormt, ktest);
  }

  testing::ScratchDir dir;  // a fatal report lands in "_error.msg" here
  ScriptedConsole console;
  // Built from console, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  tabulex::Run run{console};
  // -1 and "untouched" are values that no accepted descriptor yields, so an output that was never
  // set shows up in a comparison.
  int nperline = -1;
  int nwidthValu = -1;
  std::string readFormt = "untouched";
  std::string writeFormt = "untouched";
};

TEST_F(ParseFormatTest, AcceptedDescriptors) {
  struct Case {
    std::string_view string;
    int nperline;
    int nwidthValu;
    std::string_view readFormt;
    std::string_view writeFormt;
  };
  // The count is the run of digits right before the type letter: "(1p5e15.7)" gives 5, not 15.
  // Both texts are filled with blanks to ten characters, and the comparison includes those blanks,
  // so "(8a10)" is expected with four after it and "(1234a10)" with one.
  const Case cases[] = {
      {" (8f10.3)", 8, 10, "(8a10)    ", "(a10)     "},
      {"(8f10.5)", 8, 10, "(8a10)    ", "(a10)     "},  // decimals play no part
      {"(10i8)", 10, 8, "(10a8)    ", "(a8)      "},
      {"(8f9.3)", 8, 9, "(8a9)     ", "(a9)      "},
      {" ( 8 F 10 . 3 ) ", 8, 10, "(8a10)    ", "(a10)     "},
      {"(5e15.7)", 5, 15, "(5a15)    ", "(a15)     "},
      {"(5E15.7)", 5, 15, "(5a15)    ", "(a15)     "},
      {"(8f10)", 8, 10, "(8a10)    ", "(a10)     "},  // width ends at the ")"
      {"(1x,8f10.3)", 8, 10, "(8a10)    ", "(a10)     "},
      {"(1p5e15.7)", 5, 15, "(5a15)    ", "(a15)     "},
      {" (8f10.3)   (x)", 8, 10, "(8a10)    ", "(a10)     "},
      {"Data: (8f10.3) values", 8, 10, "(8a10)    ", "(a10)     "},
      {"(08f010.3)", 8, 10, "(8a10)    ", "(a10)     "},
      {"(3f5,10i8)", 10, 8, "(10a8)    ", "(a8)      "},  // an "i" wins over an earlier "f"
      {"(2e9,4f12)", 4, 12, "(4a12)    ", "(a12)     "},  // an "f" wins over an earlier "e"
      {"(1x,2x,3x,4x,8f10.3)", 8, 10, "(8a10)    ", "(a10)     "},  // longer than 12
      {"(99f99.3)", 99, 99, "(99a99)   ", "(a99)     "},            // the largest count and width
      {"(100f8.2)", 100, 8, "(100a8)   ", "(a8)      "},            // any count of values per line
      {"(12345f10.3)", 1234, 10, "(1234a10) ", "(a10)     "},       // the first four digits count
      {"(8f10 .3)  ", 8, 10, "(8a10)    ", "(a10)     "},
  };
  for (const Case& c : cases) {
    parse(c.string);
    EXPECT_EQ(nperline, c.nperline) << c.string;
    EXPECT_EQ(nwidthValu, c.nwidthValu) << c.string;
    EXPECT_EQ(readFormt, c.readFormt) << c.string;
    EXPECT_EQ(writeFormt, c.writeFormt) << c.string;
  }
  // Console output adds up over the whole loop, so this one check shows that no row printed
  // anything with ktest at 0.
  EXPECT_EQ(console.output(), "");
}

// The first call leaves "(10a15)", seven characters, and the second writes "(8a10)", six. Without
// clearing the rest, the old ")" would stay behind as "(8a10))".
TEST_F(ParseFormatTest, NothingOfALongerEarlierDescriptorRemains) {
  parse("(10e15.7)");
  parse("(8i10)");
  EXPECT_EQ(nperline, 8);
  EXPECT_EQ(nwidthValu, 10);
  EXPECT_EQ(readFormt, "(8a10)    ");
  EXPECT_EQ(writeFormt, "(a10)     ");
}

TEST_F(ParseFormatTest, RejectedDescriptorsEndTheRunAndSetNothing) {
  struct Case {
    std::string_view string;
    std::string_view message;
  };
  const Case cases[] = {
      {"8f10.3", "Format parens bad"},
      {"(8f10.3", "Format parens bad"},
      {"8f10.3)", "Format parens bad"},
      {"", "Format parens bad"},
      {") (8f10.3", "Bad data format"},  // ")" before "(": nothing between them is looked at
      {"(8a10)", "Bad data format"},
      {"()", "Bad data format"},
      {"(f10.3)", "Bad data format"},      // no count
      {"(0f10.3)", "Bad data format"},     // a count of 0
      {"(2e12.4,i5)", "Bad data format"},  // the "i" is the type letter, and has no count
      {"(8f1x.3)", "Bad format width"},
      {"(8f.3)", "Bad format width"},     // no width
      {"(8f0.3)", "Bad format width"},    // a width of 0
      {"(1f120.3)", "Bad format width"},  // a width above 99
      {"(8f+10.3)", "Bad format width"},  // a width with a sign
      {"(8f-1.3)", "Bad format width"},
      {"(8f1\t0.3)", "Bad format width"},    // only blanks are dropped, a tab stays
      {"(3f5.1,10i8)", "Bad format width"},  // the first "." stands before the "i"
  };
  for (const Case& c : cases) {
    ScriptedConsole caseConsole;
    tabulex::Run caseRun(caseConsole);
    int n = -1;
    int w = -1;
    std::string rf = "untouched";
    std::string wf = "untouched";
    // The outputs are checked after the throw too: a caller that catches Stop must find its four
    // variables as they were, so nothing may be assigned before the whole descriptor has passed.
    EXPECT_THROW(parse_format(caseRun, c.string, n, w, rf, wf, 0), Stop) << c.string;
    const std::string out = caseConsole.output();
    // The added newline demands that the message ends its line. Starting the next search at this
    // position also fixes the order, with the message first and "*Terminating*" after it.
    const size_t message = out.find(std::string(c.message) + "\n");
    EXPECT_NE(message, std::string::npos) << c.string << "\n" << out;
    EXPECT_NE(out.find("*Terminating*", message), std::string::npos) << c.string << "\n" << out;
    EXPECT_EQ(n, -1) << c.string;
    EXPECT_EQ(w, -1) << c.string;
    EXPECT_EQ(rf, "untouched") << c.string;
    EXPECT_EQ(wf, "untouched") << c.string;
  }
}

TEST_F(ParseFormatTest, TracesShowTheLineTheCompactDescriptorAndTheFormatTexts) {
  parse(" ( 8 F 10 . 3 ) ", 1);
  // The first line repeats the argument with its blanks and capital F; the second shows it
  // compacted and in lower case. The eight blanks before the 8 fit a descriptor padded to 12
  // columns followed by a number in 5.
  EXPECT_EQ(console.output(),
            " >>In parse_format, string= ( 8 F 10 . 3 ) \n"
            " <<Lv parse_format, formt,nperline,nwidthValu=(8f10.3)        8   10\n"
            "   read,writeFormt=(8a10)    , (a10)     \n");
}

TEST_F(ParseFormatTest, TraceShowsALongDescriptorWhole) {
  parse("(1x,2x,3x,4x,8f10.3)", 1);
  // This descriptor has 20 characters, more than the 12 columns a short one fills, so only the
  // number's own four blanks stand before the 8.
  EXPECT_NE(console.output().find("nwidthValu=(1x,2x,3x,4x,8f10.3)    8   10\n"), std::string::npos)
      << console.output();
}

TEST(FormatTexts, ReadBackTheFieldsTheyStandFor) {
  struct Case {
    std::string_view text;
    bool ok;
    int count;
    int width;
  };
  // Blanks may follow the closing paren, but nothing may precede the opening one. A width of 120
  // is read here, although parse_format rejects any above 99.
  const Case reads[] = {
      {"(8a10)    ", true, 8, 10}, {"(100a8)", true, 100, 8}, {"(1a120)", true, 1, 120},
      {"(8f10)", false, 0, 0},     {"(a10)", false, 0, 0},    {"(0a10)", false, 0, 0},
      {"(8a0)", false, 0, 0},      {"(8a10)x", false, 0, 0},  {"", false, 0, 0},
      {" (8a10)", false, 0, 0},
  };
  for (const Case& c : reads) {
    int count = 0;
    int width = 0;
    EXPECT_EQ(read_format_fields(c.text, count, width), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(count, c.count) << c.text;
      EXPECT_EQ(width, c.width) << c.text;
    }
  }
  // The count is unused in these rows, and the zeros of a rejected row are never compared, since
  // values are checked only when ok is true.
  const Case writes[] = {
      {"(a10)     ", true, 0, 10}, {"(a120)", true, 0, 120}, {"(8a10)", false, 0, 0},
      {"(a0)", false, 0, 0},       {"(a10", false, 0, 0},    {"", false, 0, 0},
  };
  for (const Case& c : writes) {
    int width = 0;
    EXPECT_EQ(write_format_width(c.text, width), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(width, c.width) << c.text;
    }
  }
}

}  // namespace
}  // namespace tabulex
