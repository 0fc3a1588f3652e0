/*
 * Checks the writing of a channel's header file and the reading of the flag line that ends a
 * channel. The fixture holds a run, a scripted console and one set of text, integer and real
 * headers; a test fills these, calls write() and compares the file left in the scratch directory
 * byte for byte or by its line count. Failures surface as a thrown Stop, after which the console
 * text is searched for the message. Tests that read take their unit from open_input first.
 */
#include "driver/header_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/fields.h"
#include "support/console.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::write_file;

std::string repeat(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// Fills with blanks up to the width, but also cuts a longer text; the newline is left to the
// caller, so a header line takes 81 bytes in the file.
std::string padded(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

class HeaderFileTest : public ::testing::Test {
 protected:
  // Headers of one channel: text line k reads "Text k", real line k "Real k".
  void make_headers(int nTxt, int nRhdrLines) {
    Txthdr.clear();
    rhdrLines.clear();
    for (int k = 1; k <= nTxt; ++k) Txthdr.push_back("Text " + std::to_string(k));
    for (int k = 1; k <= nRhdrLines; ++k) rhdrLines.push_back("Real " + std::to_string(k));
  }

  // The layout is dereferenced unchecked, so nVol must be a volume that layout_of knows. The line
  // counts come from that layout, not from the vectors, so call make_headers with the same
  // volume's counts first.
  void write(int Chn, int nVol, int ktest = 0) {
    const VolumeLayout& layout = *layout_of(nVol);
    write_hdr_file(run, Chn, Txthdr, Ihdr, rhdrLines, layout.nTxt, layout.nRhdrLines, nVol, ktest);
  }

  // Opens `content` as the input file and returns its unit.
  int open_input(const std::string& content) {
    // The unit number is taken before opening because opnfil attaches the file to it; callers then
    // reach the open file through run.units.file(lu).
    write_file("in.dat", content);
    const int lu = nextlu(run);
    int opnErr = -1;
    opnfil(run, lu, "in.dat", "input", kKontrlInput, opnErr);
    EXPECT_EQ(opnErr, kOpenOk);
    return lu;
  }

  // Declaration order matters: run is built from console, and members are destroyed in reverse, so
  // run goes before both the console and the directory.
  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run{console};
  std::vector<std::string> Txthdr;
  std::array<int, kIhdrWords> Ihdr{};
  std::vector<std::string> rhdrLines;
};

TEST_F(HeaderFileTest, NameAndLineCountFollowChannelAndVolume) {
  struct Case {
    int Chn;
    int nVol;
    const char* name;
    size_t lines;
  };
  // The channel is padded to three digits, so channel 5 of volume 2 gives Chn005v2.Hdr. Volume 0
  // has 14 text, 7 integer and 7 real lines, hence 28.
  const Case cases[] = {
      {5, 2, "Chn005v2.Hdr", 45},
      {123, 0, "Chn123v0.Hdr", 28},
      {1, 1, "Chn001v1.Hdr", 27},
      {0, 1, "Chn000v1.Hdr", 27},
  };
  for (const Case& c : cases) {
    const VolumeLayout& layout = *layout_of(c.nVol);
    make_headers(layout.nTxt, layout.nRhdrLines);
    write(c.Chn, c.nVol);
    const std::string content = read_file(c.name);
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), static_cast<long>(c.lines))
        << c.name;
  }
}

TEST_F(HeaderFileTest, WritesTextIntegerAndRealHeadersInTheirInputLayout) {
  make_headers(kVolume0.nTxt, kVolume0.nRhdrLines);
  Txthdr[0] = "Raw Data, Mixed Case";
  Txthdr[1] = std::string(85, 'x');       // cut to 80
  rhdrLines[0] = "      5000     0.010";  // copied, not rebuilt from numbers
  Ihdr[0] = 12;                           // read from "00012": written plainly
  Ihdr[2] = 7;
  // Sixteen fields of five columns fill a line, so index 15 ends the first line, 16 opens the
  // second, and 99 is the fourth field of the seventh (6 * 16 = 96, then 96 to 99). The value
  // 99999 fills its field with no blank before it.
  Ihdr[15] = -345;
  Ihdr[16] = 99999;
  Ihdr[99] = -1;
  write(7, 0);

  std::string expected = padded("Raw Data, Mixed Case") + "\n" + std::string(80, 'x') + "\n";
  for (int k = 3; k <= 14; ++k) expected += padded("Text " + std::to_string(k)) + "\n";
  expected += "   12    0    7" + repeat("    0", 12) + " -345\n";
  expected += "99999" + repeat("    0", 15) + "\n";
  for (int line = 3; line <= 6; ++line) expected += repeat("    0", 16) + "\n";
  expected += repeat("    0", 3) + "   -1\n";
  expected += padded("      5000     0.010") + "\n";
  for (int k = 2; k <= 7; ++k) expected += padded("Real " + std::to_string(k)) + "\n";
  EXPECT_EQ(read_file("Chn007v0.Hdr"), expected);
}

TEST_F(HeaderFileTest, IntegerHeaderReadFromTheInputComesOutInItsLayout) {
  // Plain right-aligned fields come out unchanged; leading zeros and blanks inside a field do
  // not survive the reading as integers.
  std::string ihdrLines = "00012    2    3" + repeat("    4", 12) + "   -5\n";
  for (int line = 2; line <= 6; ++line) ihdrLines += repeat("   10", 16) + "\n";
  ihdrLines += "  1 2   20   30   40\n";
  const int lu = open_input(ihdrLines);
  // Reads all 100 integers across the seven lines into the fixture's Ihdr, which write() then puts
  // out again.
  ASSERT_EQ(read_int_list(*run.units.file(lu), kIhdrWords, Ihdr.data()), ListStatus::ok);
  make_headers(kVolume1.nTxt, kVolume1.nRhdrLines);
  write(3, 1);

  std::string expected = "   12    2    3" + repeat("    4", 12) + "   -5\n";
  for (int line = 2; line <= 6; ++line) expected += repeat("   10", 16) + "\n";
  expected += "   12   20   30   40\n";
  // Skips the 13 text lines of volume 1, each 80 columns and a newline, to compare the integer
  // block alone.
  EXPECT_EQ(read_file("Chn003v1.Hdr").substr(13 * 81, expected.size()), expected);
}

TEST_F(HeaderFileTest, SameChannelAgainReplacesTheFileOnTheSameUnit) {
  make_headers(kVolume1.nTxt, kVolume1.nRhdrLines);
  write(3, 1);
  const int unitsTaken = run.luNext;
  Txthdr[0] = "Second channel 3";
  write(3, 1);
  EXPECT_EQ(run.luNext, unitsTaken);  // the header file's unit is kept, not fetched again
  const std::string content = read_file("Chn003v1.Hdr");
  EXPECT_EQ(content.substr(0, 81), padded("Second channel 3") + "\n");
  // Still 27 lines after two writes, so the second replaced the first rather than being appended
  // to it.
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 27);
  EXPECT_EQ(console.output(), "");  // no question, no message
}

TEST_F(HeaderFileTest, TracesEntryAndExitAtKtest1) {
  make_headers(kVolume2.nTxt, kVolume2.nRhdrLines);
  write(12, 2, 1);
  EXPECT_EQ(console.output(), "  >>In write_hdr_file, for StaChn 12\n  <<Lv write_hdr_file\n");
}

TEST_F(HeaderFileTest, FileThatCannotBeOpenedEndsTheRun) {
  make_headers(kVolume2.nTxt, kVolume2.nRhdrLines);
  // A directory holding the header file's name makes the open itself fail.
  std::filesystem::create_directory("Chn005v2.Hdr");
  EXPECT_THROW(write(5, 2), Stop);
  const std::string out = console.output();
  const size_t message = out.find("*Couldnt open file to write  header; Stop\n");
  ASSERT_NE(message, std::string::npos) << out;
  EXPECT_NE(out.find("*Terminating*", message), std::string::npos) << out;
}

TEST_F(HeaderFileTest, FileThatCannotBeStoredEndsTheRunNamingIt) {
  make_headers(kVolume2.nTxt, kVolume2.nRhdrLines);
  // Opening /dev/full succeeds but storing data in it fails for lack of space, so this reaches the
  // error after the open, unlike the test above.
  std::filesystem::create_symlink("/dev/full", "Chn005v2.Hdr");
  EXPECT_THROW(write(5, 2), Stop);
  EXPECT_NE(console.output().find("*Couldnt write header file Chn005v2.Hdr; Stop"),
            std::string::npos)
      << console.output();
}

TEST_F(HeaderFileTest, EndFlagMustStandInColumns1And2AndEachCheckConsumesALine) {
  const int lu = open_input("/&\n /&\n/& any text\n&/\n\n/&\r\nnext\n");
  const bool expected[] = {true, false, true, false, false, true};
  for (bool flag : expected) EXPECT_EQ(check_endflag(run, lu), flag);
  std::string line;
  ASSERT_EQ(run.units.file(lu)->read_line(line), ReadStatus::ok);
  EXPECT_EQ(line, "next");
}

TEST_F(HeaderFileTest, EndFlagMissingAtEndOfFileEndsTheRun) {
  const int lu = open_input("/&\n");
  EXPECT_TRUE(check_endflag(run, lu));
  // The first check used up the only line, so this one meets the end of the file, which stops the
  // run instead of returning false.
  EXPECT_THROW(check_endflag(run, lu), Stop);
  const std::string out = console.output();
  const size_t message = out.find("Err reading chn endflag; Stop\n");
  ASSERT_NE(message, std::string::npos) << out;
  // Searching from the message onwards also checks the order: the reason comes before the
  // termination notice.
  EXPECT_NE(out.find("*Terminating*", message), std::string::npos) << out;
}

}  // namespace
}  // namespace tabulex
