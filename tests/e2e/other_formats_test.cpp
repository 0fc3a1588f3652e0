// Files of other programs' formats through the built program: recognised by what they hold,
// converted into the same column, header and log files as the program's own records.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"

namespace tabulex::testing {
namespace {

std::string format_fixture(const std::string& name) {
  return read_file(std::string(TABULEX_SOURCE_DIR) + "/tests/fixtures/formats/" + name);
}

// The offset of line `number` (from 1) in `text`.
size_t line_start(const std::string& text, size_t number) {
  size_t at = 0;
  for (size_t n = 1; n < number; ++n) at = text.find('\n', at) + 1;
  return at;
}

std::string with_line(std::string text, size_t number, const std::string& line) {
  // The line's own '\n' is outside the replaced range, so the number of lines stays the same and a
  // second call can still address its line by number.
  const size_t begin = line_start(text, number);
  return text.replace(begin, text.find('\n', begin) - begin, line);
}

// Line `n` (from 0) without its line end, CR LF or LF.
std::string line_at(const std::string& text, size_t n) {
  std::istringstream lines(text);
  std::string line;
  for (size_t i = 0; i <= n && std::getline(lines, line); ++i) {
  }
  // getline stops at LF and leaves the CR in the string; the batch catalogue ends its rows in CR
  // LF, so a check on the end of a line needs it gone.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Every case runs twice, plain and compressed, and both runs must meet the same expectations: the
// output name comes from the input name without .gz, in lower case, with its last extension
// replaced. IT.ABC.HNE.ACC.ASC thus becomes it.abc.hne.acc.acc.
TEST(OtherFormats, EachFormatGivesItsColumnHeaderAndLogFiles) {
  struct Case {
    std::string fixture;
    std::string input;  // the name it is converted under
    std::string columns;
    std::string heading;
    std::string header;
    size_t rows;
    std::string row5;  // the time and value texts of the sixth row
  };
  const Case cases[] = {
      {"peer.at2", "RSN6_IMPVALL.I_I-ELC180.AT2", "rsn6_impvall.i_i-elc180.acc",
       "    Time     A_ch001", "Chn001v2.Hdr", 12, "0.050 -.6000000E-02"},
      {"cosmos.v1", "ci.abc.v1", "ci.abc.ac1", "    Time   A1_ch001", "Chn001v1.Hdr", 10, ""},
      {"knet.ns", "XYZ0010301021305.NS", "xyz0010301021305.ac1", "    Time   A1_ch001",
       "Chn001v1.Hdr", 20, ""},
      {"esm.asc", "IT.ABC.HNE.ACC.ASC", "it.abc.hne.acc.acc", "    Time     A_ch001",
       "Chn001v2.Hdr", 5, ""},
  };
  for (const Case& c : cases) {
    for (bool gzip : {false, true}) {
      SCOPED_TRACE(c.input + (gzip ? " gzip" : ""));
      E2eRun run;
      write_file(c.input, format_fixture(c.fixture));
      std::string input = c.input;
      if (gzip) {
        // gzip removes the file it compresses, so the run finds the .gz alone.
        ASSERT_EQ(std::system(("gzip " + c.input).c_str()), 0);
        input += ".gz";
      }
      run.run({input, "overwrite"});
      EXPECT_EQ(run.result.status, 0) << run.result.output;
      const std::string columns = run.file(c.columns);
      EXPECT_EQ(line_at(columns, 0), c.heading);
      const auto rows = rows_of(columns);
      ASSERT_EQ(rows.size(), c.rows);
      for (const auto& row : rows) EXPECT_EQ(row.size(), 2u) << line_at(columns, 1);
      if (!c.row5.empty()) {
        // A step of 0.01 s from zero puts the sixth row at 5 x 0.01 = 0.050; the value text is
        // compared with its leading point kept.
        EXPECT_EQ(rows[5][0] + " " + rows[5][1], c.row5);
      }
      EXPECT_FALSE(run.file(c.header).empty());
      EXPECT_EQ(line_at(run.file("tabulex.log"), 0), command_line_log({input, "overwrite"}));
    }
  }
}

// An ESM acceleration without a filter is unprocessed: volume 1, its uncorrected column file.
TEST(OtherFormats, AnUnfilteredEsmAccelerationGivesAnUncorrectedColumnFile) {
  E2eRun run;
  write_file("IT.ABC.HNE.ACC.ASC", with_line(format_fixture("esm.asc"), 43, "FILTER_TYPE: "));
  run.run({"IT.ABC.HNE.ACC.ASC", "overwrite"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(line_at(run.file("it.abc.hne.acc.ac1"), 0), "    Time   A1_ch001");
  EXPECT_FALSE(run.file("Chn001v1.Hdr").empty());
  for (const std::string& name : run.files()) EXPECT_NE(name, "it.abc.hne.acc.acc");
}

// A COSMOS volume 2 record: its corrected acceleration, and a velocity block after it.
TEST(OtherFormats, ACosmosVolume2RecordGivesItsCorrectedColumnFiles) {
  const std::string v1 = format_fixture("cosmos.v1");
  std::string v2 = with_line(v1, 1, "Corrected acceleration" + line_at(v1, 0).substr(24));
  v2 = with_line(v2, 15, "       2" + line_at(v1, 14).substr(8));
  const size_t end = line_start(v2, 48);
  v2 = v2.substr(0, end) +
       "      10 velocity pts, approx    0 secs, units=cm/sec (04),Format=(8F10.5)\n" +
       line_at(v1, 45) + "\n" + line_at(v1, 46) + "\n" + v2.substr(end);
  E2eRun run;
  write_file("ci.abc.v2c", v2);
  run.run({"ci.abc.v2c", "overwrite"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(line_at(run.file("ci.abc.acc"), 0), "    Time     A_ch001");
  EXPECT_EQ(line_at(run.file("ci.abc.vel"), 0), "    Time     V_ch001");
  EXPECT_EQ(rows_of(run.file("ci.abc.vel")), rows_of(run.file("ci.abc.acc")));
  EXPECT_FALSE(run.file("Chn001v2.Hdr").empty());
}

// Fields the column file cannot copy as they stand are written as the number they mean.
TEST(OtherFormats, FortranExponentsAndBadValuesAreWrittenAsNumbersOrNaN) {
  E2eRun run;
  std::string text = format_fixture("peer.at2");
  text = with_line(text, 5,
                   "   .1000000D-02  -.2500000-02   .3125000E-03  -.4000000E-03   .5000000E-02");
  text = with_line(text, 6,
                   "  -.60000X0E-02   .7000000E-02  -.8000000E-03   .9000000E-03  -.1000000E-01");
  write_file("odd.at2", text);
  run.run({"odd.at2", "overwrite"});
  // One bad field sets the exit status to 1, yet the column file is still written with its 12
  // rows.
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.output.find("*Bad value in file odd.at2, line 6 (Chn 1 acceleration): "
                                   "\"-.60000X0E-02\""),
            std::string::npos)
      << run.result.output;
  const auto rows = rows_of(run.file("odd.acc"));
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0][1], "0.001");
  EXPECT_EQ(rows[1][1], "-0.0025");
  EXPECT_EQ(rows[2][1], ".3125000E-03");
  EXPECT_EQ(rows[5][1], "NaN");
}

TEST(OtherFormats, BrokenLayoutEndsTheFileWithOneMessageAndNoColumnFile) {
  E2eRun run;
  const std::string text = format_fixture("peer.at2");
  write_file("short.at2", text.substr(0, line_start(text, 7)));
  run.run({"short.at2", "overwrite"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.result.output.find("*short.at2, line 7: expected"), std::string::npos)
      << run.result.output;
  EXPECT_NE(run.file("tabulex.log").find("*short.at2, line 7: expected"), std::string::npos);
  for (const std::string& name : run.files()) EXPECT_NE(name, "short.acc");
}

// What a reader tolerates is told in one line on the console and in the log, and is no error.
TEST(OtherFormats, ToleratedDeparturesAreToldOnceAndLeaveTheStatusAlone) {
  const std::string peer = format_fixture("peer.at2");
  const std::string cosmos = format_fixture("cosmos.v1");
  const struct {
    std::string input;
    std::string text;
    std::string columns;
    std::string warning;
  } cases[] = {
      {"late.at2",
       peer.substr(0, line_start(peer, 4)) + "RECORDED AT 200 SPS\n" +
           peer.substr(line_start(peer, 4)),
       "late.acc", "*late.at2, line 5: NPTS and DT here, not on line 4; the values read after it"},
      {"rec.VT2", peer, "rec.acc",
       "*rec.VT2, line 3: ACCELERATION, read as such; the name's .VT2 says VELOCITY"},
      {"noend.v1", cosmos.substr(0, line_start(cosmos, 48)), "noend.ac1",
       "*noend.v1, line 48: no end-of-data line after 10 values; read without it"},
      {"long.ns", with_line(format_fixture("knet.ns"), 12, "Duration Time(s)  2"), "long.ac1",
       "*long.ns, line 12: 20 counts, not duration x frequency = 40; all kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    E2eRun run;
    write_file(c.input, c.text);
    run.run({c.input, "overwrite"});
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    const std::string log = run.file("tabulex.log");
    const std::string& output = run.result.output;
    for (const std::string* shown : {&output, &log}) {
      const size_t at = shown->find(c.warning + "\n");
      EXPECT_NE(at, std::string::npos) << *shown;
      EXPECT_EQ(shown->find(c.warning, at + 1), std::string::npos) << *shown;
    }
    EXPECT_FALSE(run.file(c.columns).empty());
  }
}

// A velocity file alone holds no acceleration, and no film either: the spectra say which, and
// the measures give its PGV.
TEST(OtherFormats, AVelocityFileAloneHasItsPgvAndSaysItHoldsNoAccelerationForTheSpectra) {
  E2eRun run;
  write_file("rec.vt2",
             with_line(format_fixture("peer.at2"), 3, "VELOCITY TIME SERIES IN UNITS OF CM/S"));
  run.run({"rec.vt2", "overwrite", "spectra", "measures"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  const std::string line = "*spectra does not apply to rec.vt2: it holds no acceleration\n";
  EXPECT_NE(run.file("tabulex.log").find(line), std::string::npos) << run.file("tabulex.log");
  EXPECT_FALSE(run.file("rec.vel").empty());
  // Its peak, .1000000E-01 cm/s, is the record's PGV, though no acceleration comes with it.
  EXPECT_EQ(line_at(run.file("rec.measures.csv"), 1)
                .rfind("1,2,digital,,CM/S,12,0.01,0.11,0.01,,,0.01,,", 0),
            0u)
      << run.file("rec.measures.csv");
}

TEST(OtherFormats, MeasuresCarryTheFormatsMetadataAndGravityInCm) {
  E2eRun run;
  write_file("site.ns", format_fixture("knet.ns"));
  write_file("rec.at2", format_fixture("peer.at2"));
  run.run({"site.ns", "overwrite", "measures"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string knet = run.file("site.measures.csv");
  // Its header has no line that names the channel as the program's own files have: line 7,
  // "Station Lat.", must not stand as the channel's name.
  EXPECT_EQ(line_at(knet, 1).rfind("1,1,digital,,gal,", 0), 0u) << line_at(knet, 1);
  EXPECT_NE(line_at(knet, 0).find(",network,station,component,azimuth,start_time,latitude,"
                                  "longitude,event_time,magnitude,epicentral_distance"),
            std::string::npos);
  EXPECT_NE(line_at(knet, 1).find(",K-NET,XYZ001,N-S,0,2003-01-02T04:05:15.000Z,35.2,139.3,"
                                  "2003-01-02T04:05:00.000Z,5,"),
            std::string::npos)
      << line_at(knet, 1);
  run.run({"rec.at2", "overwrite", "measures"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // The largest value, .1000000E-01 g, as the peak in cm/s2.
  EXPECT_NE(
      line_at(run.file("rec.measures.csv"), 1).find(",g: converted to cm/s2,12,0.01,0.11,9.80665,"),
      std::string::npos)
      << line_at(run.file("rec.measures.csv"), 1);
}

// The page names the reader and shows what the format tells of each channel.
TEST(OtherFormats, ThePageNamesTheFormatAndShowsTheMetadata) {
  E2eRun run;
  write_file("site.ns", format_fixture("knet.ns"));
  run.run({"site.ns", "overwrite", "plot"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string page = run.file("site.html");
  EXPECT_NE(page.find("1 channel &middot; knet file</p>"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"facts\">K-NET XYZ001 \u00B7 N-S, azimuth 0\u00B0 \u00B7 start "
                      "2003-01-02T04:05:15.000Z \u00B7 station 35.2, 139.3 \u00B7 event "
                      "2003-01-02T04:05:00.000Z, magnitude 5</p>"),
            std::string::npos);
  EXPECT_EQ(page.find("Station Lat."), std::string::npos);
}

TEST(OtherFormats, TheBatchConvertsThemAndNamesTheirFormat) {
  E2eRun run;
  std::filesystem::create_directory("in");
  write_file("in/rec.AT2", format_fixture("peer.at2"));
  write_file("in/site.NS", format_fixture("knet.ns"));
  run.run({"-o", "out", "in"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string catalogue = run.file("out/catalogue.csv");
  EXPECT_NE(line_at(catalogue, 0).find(",format,station,"), std::string::npos)
      << line_at(catalogue, 0);
  EXPECT_NE(catalogue.find(",rec.acc,"), std::string::npos) << catalogue;
  EXPECT_NE(catalogue.find(",peer,"), std::string::npos) << catalogue;
  // The station as the format names it: network and station codes.
  EXPECT_NE(catalogue.find(",knet,K-NET.XYZ001,"), std::string::npos) << catalogue;
}

}  // namespace
}  // namespace tabulex::testing
