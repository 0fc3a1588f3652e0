/*
 * Runs the volume 3 converter on built input and compares the files it leaves, its log, console
 * text and units with expected text. A test describes the input in a V3File and hands it to
 * convert, or writes altered text itself and calls convert_file through stop_of; either way the
 * result is empty when the run was not stopped. Settings changed in the V3File must be matched in
 * the arguments of the expected_ functions. File lists include the input, so an extra or a missing
 * output fails the comparison.
 */
#include "spectra/vol3_tabulex.h"

#include <gtest/gtest.h>

#include "spectra/spectra_fixture.h"
#include "spectra/v3_file_builder.h"
#include "spectra/vol3_expectations.h"

namespace tabulex::testing {
namespace {

// The order matters because vectors are compared element by element: names sort by character code,
// so "Chn" comes before "abc" and ".PSV" before ".Sa". The input abc12345.v3 is part of the list.
const std::vector<std::string> kAllFiles = {"Chn001v3.Hdr", "Chn002v3.Hdr", "Chn003v3.Hdr",
                                            "abc12345.PSV", "abc12345.Sa",  "abc12345.Sd",
                                            "abc12345.Sv",  "abc12345.v3"};

TEST_F(Vol3Test, ConvertsThreeChannelsToHeaderAndSpectraFiles) {
  EXPECT_FALSE(convert(V3File{}));
  // Channel 1 alone brings the record and station lines and the note on Fourier spectra; channels
  // 2 and 3 add just their own line to the log.
  const std::string channelMessages =
      "Record 123\nComponentStation no. 42\nChn 1: spectra at some dampings\n"
      "No Fourier spectra in V3 file\n";
  EXPECT_EQ(log(), channelMessages + "Chn 2: spectra at some dampings\n" +
                       "Chn 3: spectra at some dampings\n");
  std::string shown;
  // The console carries the same messages as the log, but each channel's line is followed by the
  // values shown for its two dampings, so the expected text has to be interleaved channel by
  // channel.
  for (int chn = 1; chn <= 3; ++chn) {
    if (chn > 1)
      shown += "Chn " + digits(chn) + ": spectra at some dampings\n";
    else
      shown += channelMessages;
    shown += expected_shown_values(chn, 1) + expected_shown_values(chn, 2);
  }
  // Six columns are 3 channels times 2 dampings. The messages come in the order the files are
  // written, Sa, Sv, Sd, PSV, which differs from the sorted order of the file list.
  EXPECT_EQ(
      console.output(),
      shown +
          lines({" File abc12345.Sa  prepared with  6 columns of Sa spectra data, prds in Col 1.",
                 " File abc12345.Sv  prepared with  6 columns of Sv spectra data, prds in Col 1.",
                 " File abc12345.Sd  prepared with  6 columns of Sd spectra data, prds in Col 1.",
                 " File abc12345.PSV prepared with  6 columns of PSV spectra data, prds in Col 1.",
                 "(Header files for each channel are in files ChnNNNv3.Hdr)"}));
  EXPECT_EQ(files(), kAllFiles);
  for (int chn = 1; chn <= 3; ++chn) {
    EXPECT_EQ(read_file("Chn00" + digits(chn) + "v3.Hdr"), expected_header(chn)) << chn;
  }
  EXPECT_EQ(read_file("abc12345.Sa"), expected_spectra("Sa", 'a'));
  EXPECT_EQ(read_file("abc12345.Sv"), expected_spectra("Sv", 'v'));
  EXPECT_EQ(read_file("abc12345.Sd"), expected_spectra("Sd", 'd'));
  EXPECT_EQ(read_file("abc12345.PSV"), expected_spectra("PSV", 'p'));
  // The handed-over input (unit 15, after the log's) is read on and stays open; the header and
  // spectra files take the next units.
  EXPECT_EQ(run.keptUnits.count("volume 3 input"), 0u);
  EXPECT_EQ(run.keptUnits.at("volume 3 header file"), 16);
  // One unit serves the four spectra files in turn, so a single number is kept for them.
  EXPECT_EQ(run.keptUnits.at("spectra file"), 17);
  EXPECT_TRUE(run.units.is_open(15));
}

TEST_F(Vol3Test, OnlyTheFirst80ColumnsOfALineCount) {
  // Every line padded to 80 columns and carried on past them reads as the plain file.
  const std::string plain = build(V3File{});
  std::string wide;
  // Each line must end in a newline, the last one included: without it find gives npos, start
  // wraps round to 0 and the loop never ends.
  for (size_t start = 0; start < plain.size();) {
    const size_t end = plain.find('\n', start);
    // The tail holds section keywords and a number, so a reader that looked past column 80 could
    // find sections or values that the plain file does not have.
    wide += padded(plain.substr(start, end - start), 80) + "|past column 80: sd sv /& 9.99\n";
    start = end + 1;
  }
  write_file("abc12345.v3", wide);
  // The test has written the input itself, so it calls convert_file directly; convert would build
  // the file from a V3File again.
  EXPECT_FALSE(stop_of([&] { convert_file("abc12345.v3"); }));
  EXPECT_EQ(files(), kAllFiles);
  EXPECT_EQ(read_file("Chn002v3.Hdr"), expected_header(2));
  EXPECT_EQ(read_file("abc12345.Sa"), expected_spectra("Sa", 'a'));
  EXPECT_EQ(read_file("abc12345.PSV"), expected_spectra("PSV", 'p'));
}

TEST_F(Vol3Test, StationChannelNamesTheHeaderFileAndColumns) {
  V3File file;
  // The header file name has room for three digits and the column heading for two: 5 becomes 005
  // and 05, while 1000 fits neither and becomes *** and **. An asterisk sorts before the digits,
  // which puts Chn*** first in the list.
  file.staChn = {5, 1000, 42};
  EXPECT_FALSE(convert(file));
  EXPECT_EQ(files(), (std::vector<std::string>{"Chn***v3.Hdr", "Chn005v3.Hdr", "Chn042v3.Hdr",
                                               "abc12345.PSV", "abc12345.Sa", "abc12345.Sd",
                                               "abc12345.Sv", "abc12345.v3"}));
  // Columns keep the order of the channel blocks, 5, 1000, 42, and are not sorted by number.
  EXPECT_TRUE(read_file("abc12345.Sa").starts_with("    Prd  Sa02%Ch05  Sa02%Ch**  Sa02%Ch42"));
}

// The lines between the periods and the first damping line, and whether they introduce the
// 13 lines of Fourier spectra.
struct LeadInCase {
  std::vector<std::string> leadIn;
  // Tells the builder to add the Fourier lines and also sets the expectation: the log must hold
  // the "No Fourier spectra" note exactly when this is false.
  bool fourierSpectra;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const LeadInCase& c, std::ostream* os) {
  for (const std::string& line : c.leadIn) *os << '"' << line << "\" ";
  *os << (c.fourierSpectra ? "with" : "without") << " Fourier spectra";
}

class FourierLeadInTest : public Vol3Test, public ::testing::WithParamInterface<LeadInCase> {};

TEST_P(FourierLeadInTest, FindsTheFirstDampingLine) {
  V3File file;
  file.leadIn = GetParam().leadIn;
  file.fourierSpectra = GetParam().fourierSpectra;
  EXPECT_FALSE(convert(file));
  // Taking one line too many or too few before the damping line would put the reader out of step,
  // so correct Sd values show that the lead-in was measured right.
  EXPECT_EQ(read_file("abc12345.Sd"), expected_spectra("Sd", 'd'));
  EXPECT_EQ(log().find("No Fourier spectra in V3 file") != std::string::npos,
            !GetParam().fourierSpectra);
}

// Without Fourier spectra the lead-in is five lines, whatever they say. A line with the word
// Fourier, in upper or lower case, ends it early: at the first line in the third case and at the
// third line in the fourth.
INSTANTIATE_TEST_SUITE_P(
    LeadIns, FourierLeadInTest,
    ::testing::Values(LeadInCase{{"", "", "", "", ""}, false},
                      LeadInCase{{"a", "b", "c", "d", "e"}, false},
                      LeadInCase{{"FOURIER amplitude spectra"}, true},
                      LeadInCase{{"", "", "Fourier: 13 lines"}, true},
                      // Found by the substring test only, when it is the fifth line.
                      LeadInCase{{"", "", "", "", "fourier-spectra follow"}, true},
                      // Not a whole word and not the fifth line: no Fourier spectra.
                      LeadInCase{{"fourier-spectra", "", "", "", ""}, false}));

TEST_F(Vol3Test, DampingLineWithEndMarkerEndsTheChannel) {
  V3File file;
  // The pair is a channel and the number of dampings it gets before the end marker: here channel 2
  // stops after 1.
  file.endsEarly = {{2, 1}};
  EXPECT_FALSE(convert(file));
  // The search text joins the three pieces, so it also proves that nothing is shown between the
  // early end of channel 2 and the start of channel 3.
  EXPECT_NE(
      console.output().find(expected_shown_values(2, 1) + " Only 1 damping(s); skip to next chn\n"
                                                          "Chn 3: spectra at some dampings\n"),
      std::string::npos);
  // The damping block never read shows NaN.
  EXPECT_EQ(read_file("abc12345.Sa"),
            lines({"    Prd  Sa02%Ch01  Sa02%Ch02  Sa02%Ch03  Sa05%Ch01  Sa05%Ch02  Sa05%Ch03",
                   "  0.100   a11.0001   a21.0001   a31.0001   a12.0001        NaN   a32.0001",
                   "  1.000   a11.0002   a21.0002   a31.0002   a12.0002        NaN   a32.0002",
                   " 12.500   a11.0003   a21.0003   a31.0003   a12.0003        NaN   a32.0003"}));
}

TEST_F(Vol3Test, EndMarkerOnTheFirstDampingLineLeavesNoSpectra) {
  V3File file;
  file.endsEarly = {{1, 0}};
  // No section is present, so the other channels' blocks are damping lines alone.
  file.sections = {};
  EXPECT_FALSE(convert(file));
  EXPECT_NE(console.output().find(" Only 0 damping(s); skip to next chn\n"), std::string::npos);
  // The sections are settled by channel 1's first damping line. Here that line ends the channel,
  // so no section counts as present and no spectra file is made, while the header files are still
  // written.
  EXPECT_EQ(files(), (std::vector<std::string>{"Chn001v3.Hdr", "Chn002v3.Hdr", "Chn003v3.Hdr",
                                               "abc12345.v3"}));
}

// A first damping line of channel 1, the sections it names, and the spectra files they give.
struct KeywordCase {
  std::string firstDampingLine;
  // The flags stand in the order Sd, Sv, Sa, PSV, ttSd, ttSv, ttSa. The last three have no spectra
  // file of their own.
  Sections sections;
  // Must be in sorted order, because the test places these names between the header files and the
  // input without sorting again.
  std::vector<std::string> spectraFiles;
};

void PrintTo(const KeywordCase& c, std::ostream* os) { *os << '"' << c.firstDampingLine << '"'; }

class KeywordTest : public Vol3Test, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordTest, FirstDampingLineOfChannel1DecidesTheSections) {
  V3File file;
  file.firstDampingLine = GetParam().firstDampingLine;
  file.sections = GetParam().sections;
  // Later damping lines are never searched for keywords.
  file.otherDampingLine = "Sd Sv Sa PSSV ttSd ttSv ttSa";
  EXPECT_FALSE(convert(file));
  std::vector<std::string> expected = {"Chn001v3.Hdr", "Chn002v3.Hdr", "Chn003v3.Hdr"};
  expected.insert(expected.end(), GetParam().spectraFiles.begin(), GetParam().spectraFiles.end());
  expected.push_back("abc12345.v3");
  EXPECT_EQ(files(), expected);
  const Sections& s = GetParam().sections;
  // Channel 3, damping 2 is the last block. Its values come out right only if each earlier block
  // was read with the right set of sections, the tt ones included, although just the first four
  // flags affect what is shown.
  EXPECT_NE(console.output().find(expected_shown_values(3, 2, s[0], s[1], s[2], s[3])),
            std::string::npos);
  for (const auto& [name, letter] :
       {std::pair{"Sd", 'd'}, {"Sv", 'v'}, {"Sa", 'a'}, {"PSV", 'p'}}) {
    const std::string fileName = std::string("abc12345.") + name;
    // The list comparison above has already settled which files must exist, so a missing file has
    // failed the test before this check skips it.
    if (std::filesystem::exists(fileName)) {
      EXPECT_EQ(read_file(fileName), expected_spectra(name, letter)) << name;
    }
  }
}

// Keywords count as whole words in either case, with blanks, commas, colons or semicolons around
// them. In "SD2 sv ttSa", SD2 is not Sd, sv gives the Sv file, and ttSa sets the last flag without
// giving a file. PSSV and Pseudo-velocity both mean PSV. The last case names the seven sections in
// reverse order.
INSTANTIATE_TEST_SUITE_P(
    Keywords, KeywordTest,
    ::testing::Values(KeywordCase{"Sd, Sv, Sa, PSSV",
                                  {true, true, true, true, false, false, false},
                                  {"abc12345.PSV", "abc12345.Sa", "abc12345.Sd", "abc12345.Sv"}},
                      KeywordCase{"SA  Pseudo-velocity",
                                  {false, false, true, true, false, false, false},
                                  {"abc12345.PSV", "abc12345.Sa"}},
                      KeywordCase{"ttSd", {false, false, false, false, true, false, false}, {}},
                      KeywordCase{"damping: sd; ttsv",
                                  {true, false, false, false, false, true, false},
                                  {"abc12345.Sd"}},
                      KeywordCase{"SD2 sv ttSa",
                                  {false, true, false, false, false, false, true},
                                  {"abc12345.Sv"}},
                      KeywordCase{"ttsa,ttsv,ttsd,pssv,sa,sv,sd",
                                  {true, true, true, true, true, true, true},
                                  {"abc12345.PSV", "abc12345.Sa", "abc12345.Sd", "abc12345.Sv"}}));

TEST_F(Vol3Test, NinetyOnePeriodsUseTheFirst91ValuesOfEachSection) {
  V3File file;
  file.nPrds = 91;
  file.periods = {};  // 0.050, 0.100, ... 4.550
  EXPECT_FALSE(convert(file));
  const std::string sa = read_file("abc12345.Sa");
  // One heading line and 91 rows make 92 newlines.
  EXPECT_EQ(std::count(sa.begin(), sa.end(), '\n'), 92);
  EXPECT_TRUE(sa.ends_with(expected_row("  4.550", 'a', 91) + "\n"));
  // Number 92 would be the first value beyond the last period.
  EXPECT_EQ(sa.find(".0092"), std::string::npos);
  EXPECT_EQ(read_file("Chn003v3.Hdr"), expected_header(3, 91));
}

TEST_F(Vol3Test, FourthChannelBlockIsNeverRead) {
  V3File file;
  file.channels = 4;
  // The text after the fourth block would not parse as a channel, and a fourth header file would
  // show up in the list.
  write_file("abc12345.v3", build(file) + "not a channel block\n");
  EXPECT_FALSE(stop_of([&] { convert_file("abc12345.v3"); }));
  EXPECT_EQ(files(), kAllFiles);
}

class ChannelCountTest : public Vol3Test, public ::testing::WithParamInterface<int> {};

TEST_P(ChannelCountTest, FewerThanThreeChannelBlocksWriteNoSpectra) {
  V3File file;
  file.channels = GetParam();
  auto stop = convert(file);
  ASSERT_TRUE(stop);
  // The stop itself carries no message, only the status; the reason is found in the log.
  EXPECT_EQ(stop->message(), std::nullopt);
  EXPECT_EQ(stop->status(), 1);
  EXPECT_TRUE(log().ends_with("*Error - Number of chns =/= 3; stop\n"));
  std::vector<std::string> expected;
  // Header files are written as the channels are read, before the count is known to be short, so
  // those of the blocks present remain. With 0 channels just the input is left.
  for (int chn = 1; chn <= GetParam(); ++chn) expected.push_back("Chn00" + digits(chn) + "v3.Hdr");
  expected.push_back("abc12345.v3");
  EXPECT_EQ(files(), expected);
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelCountTest, ::testing::Values(0, 1, 2));

TEST_F(Vol3Test, CountsBelowZeroCountAsNone) {
  V3File file;
  file.nPrds = -1;
  file.ihdr = {{29, -3}};
  EXPECT_FALSE(convert(file));
  // The 3 channels and 2 dampings still make six column headings; only the rows are gone.
  EXPECT_EQ(read_file("abc12345.Sa"), lines({"    Prd  Sa02%Ch01  Sa02%Ch02  Sa02%Ch03  Sa05%Ch01"
                                             "  Sa05%Ch02  Sa05%Ch03"}));
  // No characters of text header line 4 are shown: the message is a blank line.
  EXPECT_TRUE(log().starts_with(" \nComponentStation no. 42\n"));
}

TEST_F(Vol3Test, NoDampingsMeansNoDampingBlocks) {
  V3File file;
  file.nDamps = -2;
  EXPECT_FALSE(convert(file));
  EXPECT_EQ(files(), (std::vector<std::string>{"Chn001v3.Hdr", "Chn002v3.Hdr", "Chn003v3.Hdr",
                                               "abc12345.v3"}));
  // The header file repeats the count as it was read, -2, and not as the zero it is treated as.
  EXPECT_EQ(read_file("Chn001v3.Hdr"), expected_header(1, 3, -2));
}

TEST_F(Vol3Test, ShownPartsOfTextHeaderLinesStayWithinTheLine) {
  V3File file;
  file.ihdr = {{29, 200}, {30, -2}};
  EXPECT_FALSE(convert(file));
  EXPECT_TRUE(log().starts_with("Record 123, Lakeside dam, free field\nCoStation no. 42\n"));
}

TEST_F(Vol3Test, TracesAtKtest3) {
  V3File file;
  file.nDamps = 1;
  file.dampings = {"0.05"};
  file.nPrds = 1;
  file.periods = {"2.0"};
  file.leadIn = {"", "Fourier spectra"};
  file.fourierSpectra = true;
  file.firstDampingLine = "Sa ttSv";
  file.sections = {false, false, true, false, false, true, false};
  EXPECT_FALSE(convert(file, 3));
  std::string channel1 = ">>In vol3_tabulex, file= abc12345.v3\n iChn= 1, Txthdr lines 1-30:\n";
  for (int line = 1; line <= 30; ++line) {
    channel1 += right_in(digits(line), 3) + ":" + text_header_line(1, line) + "\n";
  }
  // The 100 integers are printed 16 to a line in fields of 5, which gives six full lines and one
  // of four. The last, -1234, fills its field and so touches the 0 before it. Further down, the
  // third and sixth of the seven flags are true, as "Sa ttSv" asks, and four Sa values are shown
  // although there is one period.
  channel1 +=
      lines({"     3    0    1    0    0    0    0    0    0    0    0    0    0    0    0"
             "    0",
             "     0    0    0    0    0    0    0    0    0    0    0    0   10    5    0"
             "    0",
             "     0    0    0    0    0    0    0    0    0    0    0    0    0    0    0"
             "    0",
             "     0    0    0    0    0    0    0    0    0    0    0    0    0    0    0"
             "    0",
             "     0    0    0    1    1    0    0    0    0    0    0    0    0    0    0"
             "    0",
             "     0    0    0    0    0    0    0    0    0    0    0    0    0    0    0"
             "    0",
             "     0    0    0-1234", " staChn,nPrds,nDamps = Ihdr(3,68,69) =   1   1   1",
             "Record 123", "ComponentStation no. 42", "Chn 1: spectra at some dampings",
             "Fourier string=fourier spectra", " nDmp= 1, string=Sa ttSv",
             " Have_Sd,Sv,Sa,Psv,ttSd,ttSa:  F  F  T  F  F  T  F",
             "Sd:", "Sv:", "Sa:   a11.0001   a11.0002   a11.0003   a11.0004",
             "Psv:", " iChn= 2, Txthdr lines 1-30:"});
  EXPECT_TRUE(console.output().starts_with(channel1)) << console.output();
  // With ktest at 3 the spectra writer traces as well. Only Sa is written, since ttSv has no file,
  // and 3 channels with 1 damping give 3 columns.
  EXPECT_TRUE(console.output().ends_with(
      lines({">>In write_spectra_file, for Sa", "idmp,colHdr= 1   Sa05%Ch",
             " File abc12345.Sa  prepared with  3 columns of Sa spectra data, prds in Col 1.",
             "<<Lv write_spectra_file for Sa",
             "(Header files for each channel are in files ChnNNNv3.Hdr)"})));
  EXPECT_EQ(read_file("abc12345.Sa"), lines({"    Prd  Sa05%Ch01  Sa05%Ch02  Sa05%Ch03",
                                             "  2.000   a11.0001   a21.0001   a31.0001"}));
}

}  // namespace
}  // namespace tabulex::testing
