// Records whose components come one to a file, through the built program: given together to
// the single run they are one record of one set of outputs; side by side in a batch they are
// found and converted together.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_run.h"
#include "test_support/batch_process.h"
#include "test_support/format_fixtures.h"

namespace tabulex::testing {
namespace {

// The PEER fixture of another component, quantity, station or length (10 values: its first two
// data lines).
std::string peer(const std::string& component, const std::string& quantity = "ACCELERATION",
                 const std::string& station = "Example Station", bool ten = false) {
  std::string text = format_fixture("peer.at2");
  text = with_line(text, 2, "Example Quake, 1/2/2003, " + station + ", " + component);
  const std::string unit = quantity == "ACCELERATION" ? "G" : "CM/S";
  text = with_line(text, 3, quantity + " TIME SERIES IN UNITS OF " + unit);
  if (ten) {
    text = with_line(text, 4, "NPTS=     10, DT=   .0100 SEC,");
    text = text.substr(0, line_start(text, 7));
  }
  return text;
}

// The K-NET fixture of another direction (N-S, E-W, U-D; 1 to 6 for KiK-net), station or
// sampling frequency.
std::string knet(const std::string& direction, const std::string& station = "XYZ001",
                 const std::string& frequency = "20Hz") {
  std::string text = format_fixture("knet.ns");
  // Each label is padded to 18 characters, so the value starts in column 19 on all three replaced
  // lines.
  text = with_line(text, 6, "Station Code      " + station);
  text = with_line(text, 11, "Sampling Freq(Hz) " + frequency);
  return with_line(text, 13, "Dir.              " + direction);
}

using Files = std::vector<std::pair<std::string, std::string>>;

// The folder is put before the name as it stands, so it must end in a slash, as in "in/".
void write_all(const Files& files, const std::string& folder = "") {
  for (const auto& [name, text] : files) write_file(folder + name, text);
}

// The order is deliberately not the channel order, which is 180, 270, UP. The 270 component is the
// short one, and 180 is the only one that also has a velocity file. The list is static, so the
// pointers and references taken to it stay valid.
const Files& peer_files() {
  static const Files files = {
      {"R_ELC-UP.AT2", peer("UP")},
      {"R_ELC270.AT2", peer("270", "ACCELERATION", "Example Station", true)},
      {"R_ELC180.AT2", peer("180")},
      {"R_ELC180.VT2", peer("180", "VELOCITY")}};
  return files;
}

const Files& knet_files() {
  static const Files files = {{"S.UD", knet("U-D")}, {"S.EW", knet("E-W")}, {"S.NS", knet("N-S")}};
  return files;
}

// Sensors and directions are mixed here; the channels are expected in the order of the direction
// numbers, 1 to 6.
const Files& kiknet_files() {
  static const Files files = {{"K.UD2", knet("6", "ABCD01")}, {"K.NS1", knet("1", "ABCD01")},
                              {"K.EW2", knet("5", "ABCD01")}, {"K.UD1", knet("3", "ABCD01")},
                              {"K.NS2", knet("4", "ABCD01")}, {"K.EW1", knet("2", "ABCD01")}};
  return files;
}

TEST(ComponentRecords, TheSingleRunConvertsTheFilesGivenAsOneRecord) {
  struct Case {
    const Files* files;  // given in this order
    // The outputs are named after the first file given, not after channel 1: R_ELC-UP.AT2 leads
    // the arguments, so the file is r_elc-up.acc although channel 1 is the 180 component.
    std::string columns;
    // Per channel in the column file, the header file line (from 1) and how it ends.
    size_t line;
    std::vector<std::string> endings;
    std::string alsoWritten;
  };
  const Case cases[] = {
      {&peer_files(), "r_elc-up.acc", 2, {", 180", ", 270", ", UP"}, "r_elc-up.vel"},
      {&knet_files(), "s.ac1", 13, {"N-S", "E-W", "U-D"}, ""},
      {&kiknet_files(), "k.ac1", 13, {" 1", " 2", " 3", " 4", " 5", " 6"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    E2eRun run;
    write_all(*c.files);
    std::vector<std::string> args;
    for (const auto& file : *c.files) args.push_back(file.first);
    args.push_back("overwrite");
    run.run(args);
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    // An argument that is not taken as a component is reported as an unknown word, so the absence
    // of that text shows that every file was joined.
    EXPECT_EQ(run.result.output.find("Unknown word"), std::string::npos) << run.result.output;
    const auto rows = rows_of(run.file(c.columns));
    ASSERT_FALSE(rows.empty());
    // The extra column is the time; six KiK-net components therefore give seven columns.
    EXPECT_EQ(rows.front().size(), c.endings.size() + 1);
    const std::string volume = c.line == 2 ? "2" : "1";
    for (size_t n = 0; n < c.endings.size(); ++n) {
      const std::string header =
          run.file("Chn" + three(static_cast<int>(n + 1)) + "v" + volume + ".Hdr");
      // line_of counts from 0 while the table counts from 1, hence the subtraction. Trailing
      // blanks are dropped so that the ending is compared with the last visible text.
      EXPECT_TRUE(without_trailing_blanks(line_of(header, c.line - 1)).ends_with(c.endings[n]))
          << "channel " << n + 1 << ": " << header;
    }
    if (!c.alsoWritten.empty()) {
      // Only the 180 component has velocity, so this file holds the time and one channel, however
      // many channels the acceleration file has.
      EXPECT_EQ(rows_of(run.file(c.alsoWritten)).front().size(), 2u);
    }
  }
}

// A shorter component keeps its values and ends in NaN, told once; the run still exits 0.
TEST(ComponentRecords, AShorterComponentEndsInNaNAndIsTold) {
  E2eRun run;
  write_all(peer_files());
  // All four files lie in the folder, but only the two named here take part.
  run.run({"R_ELC180.AT2", "R_ELC270.AT2", "overwrite"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  const std::string said =
      "*Channel 2 has 10 values, the longest 12: its last rows are NaN in r_elc180.acc";
  EXPECT_NE(run.file("tabulex.log").find(said), std::string::npos) << run.file("tabulex.log");
  const auto rows = rows_of(run.file("r_elc180.acc"));
  ASSERT_EQ(rows.size(), 12u);
  // Rows count from 0 and column 0 is the time. The ten values of channel 2 fill rows 0 to 9, so
  // rows 10 and 11 are the padded ones.
  EXPECT_EQ(rows[9][2], "-.1000000E-01");
  EXPECT_EQ(rows[10][2], "NaN");
  EXPECT_EQ(rows[11][2], "NaN");
  // The longer channel keeps its own value in the last row.
  EXPECT_EQ(rows[11][1], "-.1200000E-02");
}

TEST(ComponentRecords, DifferentSamplingIntervalsAreRefusedNamingBothFiles) {
  E2eRun run;
  // The first file keeps the default 20Hz, an interval of 1/20 = 0.05 s; 100Hz gives 0.01 s, the
  // two numbers the message must show.
  write_all({{"a.NS", knet("N-S")}, {"b.EW", knet("E-W", "XYZ001", "100Hz")}});
  run.run({"a.NS", "b.EW", "overwrite"});
  EXPECT_EQ(run.result.status, 1);
  const std::string refusal =
      "*Components of unequal sampling intervals: a.NS (0.05 s) and b.EW (0.01 s); Stop";
  EXPECT_NE(run.result.output.find(refusal), std::string::npos) << run.result.output;
  EXPECT_NE(run.file("tabulex.log").find(refusal), std::string::npos);
  // Beside the two inputs only the log exists, so the refusal leaves no column or header file.
  EXPECT_EQ(run.files(), sorted({"a.NS", "b.EW", "tabulex.log"}));
}

// A later argument that is not a file of the input's one-component format is what it was before.
TEST(ComponentRecords, OtherArgumentsKeepTheirMeaning) {
  struct Case {
    std::vector<std::string> args;
    std::string ignored;
    std::string columns;
    size_t channels;
  };
  const Case cases[] = {
      {{"quake.v2", "quake.v1"}, "quake.v1", "quake.acc", 3},  // the program's own: one a file
      {{"R_ELC180.AT2", "S.NS"}, "S.NS", "r_elc180.acc", 1},   // another format
      {{"R_ELC180.AT2", "gone.AT2"}, "gone.AT2", "r_elc180.acc", 1},              // no such file
      {{"R_ELC180.AT2", "./R_ELC180.AT2"}, "./R_ELC180.AT2", "r_elc180.acc", 1},  // itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ignored);
    E2eRun run;
    for (const char* name : {"quake.v1", "quake.v2"}) {
      write_file(name, read_file(std::string(TABULEX_SOURCE_DIR) + "/examples/" + name));
    }
    // Every case finds the same files, which makes gone.AT2 the one name that does not exist.
    write_all({{"R_ELC180.AT2", peer("180")}, {"S.NS", knet("N-S")}});
    std::vector<std::string> args = c.args;
    args.push_back("overwrite");
    run.run(args);
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    // An ignored argument is reported but does not fail the run, which is why the status above
    // stays 0.
    EXPECT_NE(run.result.output.find("*Unknown word ignored: \"" + c.ignored + "\""),
              std::string::npos)
        << run.result.output;
    // The channel count shows that the argument was not joined. Had ./R_ELC180.AT2 been taken as a
    // second file, there would be three columns instead of two.
    EXPECT_EQ(rows_of(run.file(c.columns)).front().size(), c.channels + 1);
  }
}

// A component file is as safe as the input: no clean-up removes it, no output replaces it.
TEST(ComponentRecords, AComponentFileIsNeverRemovedOrReplaced) {
  struct Case {
    std::string component;
    int status;
    std::string said;
  };
  // The first name has the form of a volume 2 header file, though a run of two channels has no
  // ninth to write. The second is the very name of the acceleration output of R.AT2, so the run
  // must stop even with "overwrite" given.
  const Case cases[] = {
      {"Chn009v2.Hdr", 0, "File r.acc written with  2 columns"},
      {"r.acc", 1, "*Opnfil: Output file would replace the input file: r.acc; Stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    E2eRun run;
    write_all({{"R.AT2", peer("180")}, {c.component, peer("UP")}});
    run.run({"R.AT2", c.component, "overwrite"});
    EXPECT_EQ(run.result.status, c.status) << run.result.output;
    EXPECT_NE(run.result.output.find(c.said), std::string::npos) << run.result.output;
    // The contents are compared whole, which would reveal a rewritten file as well as a removed
    // one.
    EXPECT_EQ(run.file(c.component), peer("UP"));
  }
}

TEST(ComponentRecords, TheBatchGroupsTheFilesOfARecordAndConvertsThemAgainWhenOneChanges) {
  ScratchDir scratch;
  std::filesystem::create_directory("in");
  write_all(peer_files(), "in/");
  write_all(knet_files(), "in/");
  write_all(kiknet_files(), "in/");
  // Named as a component of the PEER record but of another station; alone of its name.
  write_all({{"R_ELC090.AT2", peer("090", "ACCELERATION", "Other Station")},
             {"T.NS", knet("N-S", "XYZ002")}},
            "in/");
  const BinaryResult first = run_tabulex({"-o", "out", "in"}, "", 60);
  EXPECT_EQ(first.status, 0) << first.output;
  struct Row {
    std::string input;
    std::string folder;
    std::string channels;
    std::string format;
  };
  // The input text lists the files of a group in channel order, with the velocity file last. Four
  // PEER files make only three channels, because R_ELC180.VT2 belongs to the 180 component. A
  // group's folder is the shared stem, while a file left alone keeps its full name.
  const Row expected[] = {
      {"in/R_ELC180.AT2 in/R_ELC270.AT2 in/R_ELC-UP.AT2 in/R_ELC180.VT2", "R_ELC", "3", "peer"},
      {"in/R_ELC090.AT2", "R_ELC090.AT2", "1", "peer"},
      {"in/S.NS in/S.EW in/S.UD", "S", "3", "knet"},
      {"in/K.NS1 in/K.EW1 in/K.UD1 in/K.NS2 in/K.EW2 in/K.UD2", "K", "6", "kiknet"},
      {"in/T.NS", "T.NS", "1", "knet"},
  };
  auto rows = read_catalogue_rows("out/catalogue.csv");
  EXPECT_EQ(rows.size(), std::size(expected));
  for (const Row& row : expected) {
    SCOPED_TRACE(row.input);
    // This must come before the lookup below, since indexing with an absent key would insert an
    // empty row. Together with the size check it also proves that the catalogue has no other rows.
    ASSERT_EQ(rows.count(row.input), 1u);
    const CsvRow& found = rows[row.input];
    EXPECT_EQ(found.at("status"), "converted") << found.at("message");
    EXPECT_EQ(found.at("folder"), row.folder);
    EXPECT_EQ(found.at("channels"), row.channels);
    EXPECT_EQ(found.at("format"), row.format);
  }
  // In a batch the first file in channel order names the outputs, so the stem is r_elc180 here and
  // not r_elc-up as in the single run.
  EXPECT_EQ(rows[expected[0].input].at("outputs"), "r_elc180.acc r_elc180.vel");
  EXPECT_TRUE(std::filesystem::exists("out/K/k.ac1"));

  // The second run repeats the first on the same folders with nothing touched, so every row must
  // be recognised from the earlier results.
  const BinaryResult again = run_tabulex({"-o", "out", "in"}, "", 60);
  EXPECT_EQ(again.status, 0) << again.output;
  for (const auto& [input, row] : read_catalogue_rows("out/catalogue.csv")) {
    EXPECT_EQ(row.at("status"), "unchanged") << input;
  }

  // Only one of the three files of S changes, and it is not the first of its group, so comparing
  // just the leading file would miss it.
  write_file("in/S.EW", knet("E-W") + "    8000 \n");
  const BinaryResult changed = run_tabulex({"-o", "out", "in"}, "", 60);
  EXPECT_EQ(changed.status, 0) << changed.output;
  rows = read_catalogue_rows("out/catalogue.csv");
  for (const Row& row : expected) {
    // The whole S record is converted again as one row, while the other four rows stay unchanged.
    EXPECT_EQ(rows[row.input].at("status"), row.folder == "S" ? "converted" : "unchanged")
        << row.input;
  }
}

}  // namespace
}  // namespace tabulex::testing
