/*
 * Pins the tables that describe how each volume's files are laid out, and the lookups that read
 * them. A file's first line gives its volume number, the number gives a layout, and the layout's
 * sections tell which header words hold a section's point count and time step. Header words are
 * numbered from 1, so the tests store word w at index w - 1.
 */
#include "formats/volume_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "formats/fields.h"

namespace tabulex {
namespace {

TEST(VolumeOf, NamesTheVolumeByTheStartOfTheFirstLineInAnyCase) {
  struct Case {
    std::string_view firstLine;
    int nVol;
  };
  const Case cases[] = {
      {"RAW DATA", 0},
      {"Raw accelerograph data", 0},
      {"Uncorrected accelerogram", 1},
      {"UNCORRECTED ACCELEROGRAM DATA", 1},
      {"CORRECTED ACCELEROGRAM", 2},
      {"corrected", 2},
      {"Response spectra", 3},
      {" RAW DATA", kUnknownVolume},  // the word must start in column 1
      {" Uncorrected accelerogram", kUnknownVolume},
      {"ra", kUnknownVolume},
      {"Velocity", kUnknownVolume},
      {"", kUnknownVolume},
  };
  for (const Case& c : cases) EXPECT_EQ(volume_of(c.firstLine), c.nVol) << c.firstLine;
}

TEST(VolumeOf, LooksOnlyAtTheFirst80Columns) {
  EXPECT_EQ(volume_of(std::string(80, ' ') + "raw"), kUnknownVolume);
}

// Volume 3 is recognised by its first line but has no layout here, so a caller has to check
// layout_of for null even after volume_of succeeds.
TEST(VolumeLayout, HeaderLineCountsPerVolume) {
  struct Case {
    int nVol;
    int headerLines;  // text, integer and real header together: what a header file holds
    std::vector<std::string_view> avds;
  };
  const Case cases[] = {
      {0, 28, {"V0"}},
      {1, 27, {"A1"}},
      {2, 45, {"A", "V", "D"}},
  };
  for (const Case& c : cases) {
    const VolumeLayout* layout = layout_of(c.nVol);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->nVol, c.nVol);
    // The division drops the remainder and one line is always added, so a word count that is an
    // exact multiple of kRealsPerLine still has a further line.
    EXPECT_EQ(layout->nRhdrLines, layout->nRhdr / kRealsPerLine + 1);
    EXPECT_EQ(layout->nTxt + kIhdrLines + layout->nRhdrLines, c.headerLines);
    // Stops the test on a mismatch, since the loop below indexes sections by the expected count.
    ASSERT_EQ(layout->nSections, static_cast<int>(c.avds.size()));
    for (size_t s = 0; s < c.avds.size(); ++s) EXPECT_EQ(layout->sections[s].avd, c.avds[s]);
  }
  EXPECT_EQ(layout_of(3), nullptr);
  EXPECT_EQ(layout_of(-1), nullptr);
}

TEST(VolumeLayout, Volume1ChannelOf2000ValuesTakes279Lines) {
  const VolumeLayout& v1 = kVolume1;
  const int formatLine = 1;
  const int endLine = 1;
  EXPECT_EQ(v1.nTxt + kIhdrLines + v1.nRhdrLines + formatLine + lines_for(2000, 8) + endLine, 279);
}

TEST(SectionNpts, Volume1FallsBackToWord28WhenWord33IsZero) {
  std::array<int, kIhdrWords> Ihdr{};
  Ihdr[kWordNpts - 1] = 1500;
  const DataSection& a1 = kVolume1.sections[0];
  // Word 33 is still zero here, so the 1500 of word 28 counts; once word 33 holds 2000 it wins,
  // though word 28 is still set.
  EXPECT_EQ(section_npts(a1, Ihdr), 1500);
  Ihdr[kWordNptsV1 - 1] = 2000;
  EXPECT_EQ(section_npts(a1, Ihdr), 2000);
}

TEST(SectionNpts, Volume2SectionsReadWords53_64_66) {
  std::array<int, kIhdrWords> Ihdr{};
  Ihdr[53 - 1] = 11;
  Ihdr[64 - 1] = 22;
  Ihdr[66 - 1] = 33;
  Ihdr[kWordNpts - 1] = 99;  // never a fallback for volume 2
  EXPECT_EQ(section_npts(kVolume2.sections[0], Ihdr), 11);
  EXPECT_EQ(section_npts(kVolume2.sections[1], Ihdr), 22);
  EXPECT_EQ(section_npts(kVolume2.sections[2], Ihdr), 33);
  Ihdr[53 - 1] = 0;
  // A zero count stays zero even though word 28 holds 99.
  EXPECT_EQ(section_npts(kVolume2.sections[0], Ihdr), 0);
}

TEST(SectionDt, Volumes0And1GiveThousandthsVolume2Seconds) {
  std::array<float, kRhdrMaxWords> Rhdr{};
  Rhdr[13 - 1] = 10.0f;
  Rhdr[61 - 1] = 0.02f;
  Rhdr[74 - 1] = 0.03f;
  Rhdr[75 - 1] = 0.04f;
  // Word 13 holds 10 thousandths of a second, hence 0.01 s; the volume 2 words are taken as they
  // stand.
  EXPECT_FLOAT_EQ(section_dt(kVolume0.sections[0], Rhdr), 0.01f);
  EXPECT_FLOAT_EQ(section_dt(kVolume1.sections[0], Rhdr), 0.01f);
  EXPECT_FLOAT_EQ(section_dt(kVolume2.sections[0], Rhdr), 0.02f);
  EXPECT_FLOAT_EQ(section_dt(kVolume2.sections[1], Rhdr), 0.03f);
  EXPECT_FLOAT_EQ(section_dt(kVolume2.sections[2], Rhdr), 0.04f);
}

}  // namespace
}  // namespace tabulex
