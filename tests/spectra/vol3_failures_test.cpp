/*
 * Feeds damaged, oversized and limit-sized volume 3 files to the conversion and checks how the run
 * ends: the Stop's status and message, the log, and the files left behind. The damage cases build
 * a file, cut it or replace one line by number, and convert the result. The count cases alter a
 * single header word. The last tests cover a file exactly at the limits and header files that
 * cannot be opened or written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "spectra/spectra_fixture.h"
#include "spectra/v3_file_builder.h"
#include "spectra/vol3_expectations.h"
#include "spectra/vol3_tabulex.h"

namespace tabulex::testing {
namespace {

// The default file, 164 lines to a channel: text header 1-30, integer header 31-37, real
// header 38-50, dampings 51, periods 52, lead-in 53-57, damping line 58, Sd 59-71, Sv 72-84,
// Sa 85-97, Psv 98-110, second damping block 111-163, end marker 164.
constexpr int kChannelLines = 164;

// The file with line `line` (from 1) replaced, or, without a replacement, cut before it.
std::string damaged(const V3File& file, int line, const std::optional<std::string>& replacement) {
  const std::string text = build(file);
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  if (!replacement) return text.substr(0, start);
  // The rest begins at the old line's own line end, so a replacement is given without one.
  return text.substr(0, start) + *replacement + text.substr(text.find('\n', start));
}

// One way to damage a file and the ending it must lead to. A stopMessage of none means that the
// Stop itself carries no message, not that the message goes unchecked.
struct DamageCase {
  std::string what;
  V3File file;
  int line;
  std::optional<std::string> replacement;  // none: the file ends before the line
  std::string lastMessage;                 // last line of the log
  std::optional<std::string> stopMessage;
};

V3File with_fourier() {
  V3File file;
  file.leadIn = {"fourier"};  // line 53, Fourier spectra 54-66
  file.fourierSpectra = true;
  return file;
}

// Sa and one tt section (4 ttSd, 5 ttSv, 6 ttSa): damping line 58, Sa 59-71, the tt section
// 72-84.
V3File with_tt(int section) {
  V3File file;
  file.sections = {false, false, true, false, false, false, false};
  // The index is the one used by Sections, and the damping line below has to name the same
  // section. Sa is written first because damping_block writes the four main sections before the tt
  // ones.
  file.sections[size_t(section)] = true;
  file.firstDampingLine = std::string("Sa ") + (section == 4   ? "ttSd"
                                                : section == 5 ? "ttSv"
                                                               : "ttSa");
  return file;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class DamageTest : public Vol3Test, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, EndsTheRunWithItsMessage) {
  const DamageCase& c = GetParam();
  auto stop = convert_text(damaged(c.file, c.line, c.replacement));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->status(), 1);
  // Both sides are optional, so a case without a message passes only if the Stop has none either.
  EXPECT_EQ(stop->message(), c.stopMessage);
  const std::string log_text = log();
  // Just the end of the log is compared, since a run that got further may have logged other lines
  // before.
  EXPECT_TRUE(log_text.ends_with(c.lastMessage + "\n")) << log_text;
  // No spectra file may remain after a failure. Channel header files are let through, because a
  // run can write them before it meets the damage.
  for (const std::string& name : files()) {
    EXPECT_FALSE(name.find(".S") != std::string::npos || name.ends_with(".PSV")) << name;
  }
}

const std::string kStopping = "Stopping..";

INSTANTIATE_TEST_SUITE_P(
    Damage, DamageTest,
    ::testing::Values(
        DamageCase{"IntHeaderEnds",
                   {},
                   34,
                   {},
                   "v3file Ihdr read err, ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{"IntHeaderBadField",
                   {},
                   32,
                   "   1x",
                   "v3file Ihdr read err, ioer =    2, should be =    0",
                   kStopping},
        DamageCase{"RealHeaderEnds",
                   {},
                   45,
                   {},
                   "v3file Rhdr read err, ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{"DampingsEnd",
                   {},
                   51,
                   {},
                   "Err reading dampings, ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{
            "PeriodsEnd", {}, 52, {}, "Err reading Prds, ioer =   -1, should be =    0", kStopping},
        DamageCase{"PeriodsBadField",
                   {},
                   52,
                   "   0.1   abc",
                   "Err reading Prds, ioer =    2, should be =    0",
                   kStopping},
        // The lead-in ends: its reads are not examined, the damping line's read is.
        DamageCase{"LeadInEnds",
                   {},
                   55,
                   {},
                   "Read err, damp line,ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{"FourierSpectraEnd",
                   with_fourier(),
                   60,
                   {},
                   "Err reading FS, ioer =   -1, should be =    0",
                   kStopping},
        // Sv ends after 5 lines: Sv, Sa and Psv each fail.
        DamageCase{"ValueSectionsEnd",
                   {},
                   77,
                   {},
                   "Err reading Sd,Sv,Sa,PSV =   -3, should be =    0",
                   kStopping},
        DamageCase{"TtSdEnds",
                   with_tt(4),
                   80,
                   {},
                   "Err reading ttSd, ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{"TtSvEnds",
                   with_tt(5),
                   80,
                   {},
                   "Err reading ttSv, ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{"TtSaEnds",
                   with_tt(6),
                   80,
                   {},
                   "Err reading ttSa, ioer =   -1, should be =    0",
                   kStopping},
        DamageCase{"EndMarkerMissing",
                   {},
                   kChannelLines,
                   " /&",
                   "No Fourier spectra in V3 file",
                   "Err: End-of-chn not found"},
        DamageCase{"FileEndsBeforeEndMarker",
                   {},
                   kChannelLines,
                   {},
                   "No Fourier spectra in V3 file",
                   "Err: End-of-chn not found"},
        DamageCase{"SecondChannelCut",
                   {},
                   kChannelLines + 11,
                   {},
                   "*Error - Number of chns =/= 3; stop",
                   std::nullopt}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.what; });

// `word` counts header words from 1, as V3File::ihdr does: 68 holds the number of periods and 69
// the number of dampings.
struct CountCase {
  int word;
  int count;
  std::string message;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.word << ": " << c.count; }

class TooManyTest : public Vol3Test, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TooManyTest, EndsTheRunNamingTheCount) {
  V3File file;
  // Only the header word changes. The file still carries two dampings and three periods, so it is
  // the stated count that ends the run.
  file.ihdr = {{GetParam().word, GetParam().count}};
  auto stop = convert(file);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->message(), std::nullopt);
  EXPECT_EQ(stop->status(), 1);
  // The whole log is compared: the count must be refused before anything else is logged.
  EXPECT_EQ(log(), GetParam().message + "\n");
  // Only the input is left, so the run has to stop before it creates the first channel's header
  // file.
  EXPECT_EQ(files(), std::vector<std::string>{"abc12345.v3"});
}

// 6 and 101 are the first counts past the limits of 5 and 100; the limits themselves are covered
// by the next test.
INSTANTIATE_TEST_SUITE_P(
    Counts, TooManyTest,
    ::testing::Values(CountCase{69, 6, "*Too many dampings in v3file: 6 (at most 5); Stop"},
                      CountCase{69, 7, "*Too many dampings in v3file: 7 (at most 5); Stop"},
                      CountCase{68, 101, "*Too many periods in v3file: 101 (at most 100); Stop"}));

TEST_F(Vol3Test, AtTheLimitsEverythingIsWritten) {
  V3File file;
  file.nDamps = 5;
  file.dampings = {"0.005", "0.02", "0.05", "0.1", "0.2"};
  file.nPrds = 100;
  // An empty list makes the builder generate all nPrds periods.
  file.periods = {};
  EXPECT_FALSE(convert(file));
  const std::string psv = read_file("abc12345.PSV");
  // One heading line and 100 period rows.
  EXPECT_EQ(std::count(psv.begin(), psv.end(), '\n'), 101);
  // The last value of the last row is channel 3, damping 5, period 100, which shows that no column
  // or row was dropped at the limits.
  EXPECT_TRUE(psv.ends_with("   p35.0100\n"));
}

TEST_F(Vol3Test, HeaderFileThatCannotBeOpenedStops) {
  // A directory of that name makes opening the second channel's header file fail, while the first
  // channel's is already complete, as the last check confirms.
  std::filesystem::create_directory("Chn002v3.Hdr");
  auto stop = convert(V3File{});
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->message(), "*Couldnt open file to write header");
  EXPECT_EQ(stop->status(), 1);
  EXPECT_EQ(read_file("Chn001v3.Hdr"), expected_header(1));
}

TEST_F(Vol3Test, HeaderFileThatCannotBeWrittenStops) {
  // On Linux /dev/full opens normally but fails writes with "no space left", so this reaches the
  // write error and not the open error of the test above. Here the text goes to the log and the
  // Stop has no message.
  std::filesystem::create_symlink("/dev/full", "Chn001v3.Hdr");
  auto stop = convert(V3File{});
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->message(), std::nullopt);
  EXPECT_EQ(stop->status(), 1);
  EXPECT_TRUE(log().ends_with("*Couldnt write header file: Chn001v3.Hdr\n")) << log();
}

}  // namespace
}  // namespace tabulex::testing
