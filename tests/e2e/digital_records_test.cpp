// Volume 0, 1 (digital) and 2 records converted by the built program, every byte compared with
// what the fixture model says the files must hold.

#include <gtest/gtest.h>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "e2e/loaded_columns.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"

namespace tabulex::testing {
namespace {

fx::Record record(int volume, std::vector<int> npts, std::string format = " (8f10.3)",
                  double dt = 0.01) {
  fx::RecordOptions options;
  options.volume = volume;
  options.channels = static_cast<int>(npts.size());
  options.npts = std::move(npts);
  options.format = std::move(format);
  options.dt = dt;
  return fx::build_record(options);
}

// Writes `record` as `input`, converts it and checks every byte.
void convert_and_check(const fx::Record& record, const std::string& input,
                       std::vector<std::string> extra = {}) {
  E2eRun run;
  fx::write_file(input, record);
  std::vector<std::string> args = {input};
  args.insert(args.end(), extra.begin(), extra.end());
  run.run(args);
  expect_converted(run, record, input, args);
}

TEST(DigitalRecords, Volume2GivesAccelerationVelocityAndDisplacementFiles) {
  E2eRun run;
  const fx::Record v2 = record(2, {40, 40, 40});
  fx::write_file("abc.v2", v2);
  run.run({"abc.v2"});
  expect_converted(run, v2, "abc.v2", {"abc.v2"});
  // The lines the documentation quotes, literally.
  EXPECT_TRUE(run.file("abc.acc").starts_with("    Time     A_ch001    A_ch002    A_ch003\n"));
  EXPECT_NE(run.result.output.find(
                "File abc.acc written with  3 columns of accel data, and time in Col 1.\n"),
            std::string::npos);
  EXPECT_TRUE(run.result.output.ends_with("Headers for each channel are in file ChnNNNv2.hdr\n"));
  for (const std::string& name : run.files()) {
    EXPECT_FALSE(name.size() == 9 && name.substr(1, 5) == "_chn.") << name << " left behind";
  }
}

TEST(DigitalRecords, Volume0InTenIntegersOfEightColumns) {
  E2eRun run;
  const fx::Record v0 = record(0, {23, 23, 23}, "(10i8)");
  fx::write_file("abc.vc", v0);
  run.run({"abc.vc"});
  expect_converted(run, v0, "abc.vc", {"abc.vc"});
  EXPECT_TRUE(run.file("abc.vc0").starts_with("    Time  V0_ch001 V0_ch002 V0_ch003\n   0.000 "));
  EXPECT_NE(run.result.output.find(
                "File abc.vc0 written with  3 columns of V0    data, and time in Col 1.\n"),
            std::string::npos);
}

TEST(DigitalRecords, Volume1DigitalRowsAreTheLargestCount) {
  E2eRun run;
  const fx::Record v1 = record(1, {2000, 1999, 2001});
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  expect_converted(run, v1, "abc.v1", {"abc.v1"});
  const std::string ac1 = run.file("abc.ac1");
  EXPECT_EQ(std::count(ac1.begin(), ac1.end(), '\n'), 1 + 2001);
  EXPECT_TRUE(ac1.starts_with("    Time   A1_ch001  A1_ch002  A1_ch003\n"));
}

// Every column file loads whole, the shorter channel's last rows NaN, in every volume.
TEST(DigitalRecords, AShorterChannelEndsInNaNAndIsToldOnce) {
  for (int volume : {0, 1, 2}) {
    SCOPED_TRACE(volume);
    const fx::Record v = record(volume, {12, 9, 12}, volume == 0 ? "(10i8)" : " (8f10.3)");
    const std::string input = "abc.v" + std::to_string(volume);
    E2eRun run;
    fx::write_file(input, v);
    run.run({input});
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    for (std::string_view avd : kinds_of_volume(volume)) {
      const std::string name = "abc" + std::string(column_kind(avd).extension);
      const auto rows = load_columns(run.file(name), name);
      ASSERT_EQ(rows.size(), 12u) << name;
      for (size_t k = 0; k < 12; ++k) EXPECT_EQ(rows[k][2] == "NaN", k >= 9) << name << k;
      const std::string told = "*Channel " + std::to_string(v.channels[1].station()) +
                               " has 9 values, the longest 12: its last rows are NaN in " + name +
                               "\n";
      EXPECT_NE(run.result.output.find(told), std::string::npos) << run.result.output;
      const std::string log = run.file("tabulex.log");
      EXPECT_NE(log.find(told), std::string::npos);
      EXPECT_EQ(log.find(told), log.rfind(told));
    }
  }
}

TEST(DigitalRecords, Volume1CountInWord28WhenWord33Is0) {
  fx::RecordOptions options;
  options.channels = 2;
  options.npts = {14, 11};
  options.count_in_word28 = true;
  convert_and_check(fx::build_record(options), "abc.v1");
}

TEST(DigitalRecords, Volume0RowsAreTheLargestCountWhereverItStands) {
  // Shorter channels end in NaN wherever they stand, and each is told once.
  for (const std::vector<int>& counts : {std::vector<int>{9, 7, 5}, std::vector<int>{7, 5, 9}}) {
    convert_and_check(record(0, counts, "(10i8)"), "abc.v0");
  }
}

TEST(DigitalRecords, SectionsWithoutValuesGiveTheHeadingAndTheClosingMessage) {
  convert_and_check(record(2, {0, 0}), "abc.v2");
}

TEST(DigitalRecords, WidestValueSetsTheColumnWidthShorterValuesArePaddedRight) {
  // Acceleration and velocity in 5e15.7, displacement in 8f10.3: no value is cut to the width
  // of the last section read.
  fx::Record wide = record(2, {12, 12}, "(5e15.7)");
  const fx::Record narrow = record(2, {12, 12});
  for (size_t i = 0; i < wide.channels.size(); ++i) {
    wide.channels[i].section("D") = narrow.channels[i].section("D");
  }
  // Within one kind too: the second channel's acceleration in 8f10.3 under a 15-wide column.
  wide.channels[1].section("A") = narrow.channels[1].section("A");
  convert_and_check(wide, "abc.v2");
  // Values wider than 15 columns stay whole.
  convert_and_check(record(1, {9, 9}, "(4e20.10)"), "abc.v1");

  E2eRun run;
  fx::write_file("abc.v2", wide);
  run.run({"abc.v2"});
  EXPECT_EQ(line_of(run.file("abc.acc"), 1),
            "   0.000  " + std::string(wide.channels[0].section("A").values.at(0)) + " " +
                std::string(narrow.channels[1].section("A").values.at(0)) + "     ");
}

TEST(DigitalRecords, TimeColumnInSteps) {
  struct Case {
    double dt;
    int npts;
    std::vector<std::string> times;
  };
  const Case cases[] = {
      {0.005, 4, {"   0.000", "   0.005", "   0.010", "   0.015"}},
      {5000, 4, {"   0.000", "5000.000", "********", "********"}},
  };
  for (const Case& c : cases) {
    const fx::Record v2 = record(2, {c.npts}, " (8f10.3)", c.dt);
    convert_and_check(v2, "abc.v2");
    E2eRun run;
    fx::write_file("abc.v2", v2);
    run.run({"abc.v2"});
    const std::string dis = run.file("abc.dis");
    for (size_t k = 0; k < c.times.size(); ++k) {
      EXPECT_EQ(line_of(dis, k + 1).substr(0, 8), c.times[k]);
    }
  }
}

// An interval of 2.5 thousandths (volume 1, real header word 13) or 0.0025 s (volume 2): the
// time column carries 4 decimals, widened by one with its heading, every time exact.
TEST(DigitalRecords, TimeColumnOfAnIntervalFinerThanAMillisecond) {
  const fx::Record v1 = record(1, {3000, 3000}, " (8f10.3)", 0.0025);
  ASSERT_EQ(v1.channels[0].headers.real(13), "     2.500");
  convert_and_check(v1, "abc.v1");
  E2eRun run;
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  const std::string acc = run.file("abc.ac1");
  EXPECT_TRUE(acc.starts_with("     Time   A1_ch001  A1_ch002\n   0.0000  ")) << acc.substr(0, 80);
  const char* times[] = {"   0.0000", "   0.0025", "   0.0050", "   0.0075"};
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(line_of(acc, k + 1).substr(0, 9), times[k]);
  EXPECT_EQ(line_of(acc, 3000).substr(0, 9), "   7.4975");

  fx::Record v2 = record(2, {40}, " (8f10.3)", 0.0025);
  for (int word : {61, 74, 75}) v2.channels[0].headers.set_real_text(word, "    0.0025");
  convert_and_check(v2, "abc.v2");
}

// Each time is the exact decimal multiple of the interval as its field writes it, rounded half
// up to the column's decimals: no single-precision drift, no tie that rounds either way.
TEST(DigitalRecords, EveryTimeIsTheExactMultipleOfTheIntervalField) {
  struct Case {
    int volume;
    std::string field;  // of real header words 61, 74 and 75 (volume 2) or 13 (thousandths)
    int npts;
    std::vector<std::pair<size_t, std::string>> times;  // by row
  };
  const Case cases[] = {
      {2, "     0.258", 19199, {{19198, "4953.084"}, {1, "   0.258"}}},
      {2,
       " 0.0044413",
       16,
       {{5, "   0.022207"}, {15, "   0.066620"}, {4, "   0.017765"}, {1, "   0.004441"}}},
      {1, "    4.4413", 16, {{5, "   0.022207"}, {15, "   0.066620"}}},
  };
  for (const Case& c : cases) {
    fx::Record v = record(c.volume, {c.npts}, " (8f10.3)", 0.01);
    for (int word : c.volume == 2 ? std::vector<int>{61, 74, 75} : std::vector<int>{13}) {
      v.channels[0].headers.set_real_text(word, c.field);
    }
    const std::string input = "abc.v" + std::to_string(c.volume);
    E2eRun run;
    fx::write_file(input, v);
    run.run({input});
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    const std::string acc = run.file(c.volume == 2 ? "abc.acc" : "abc.ac1");
    for (const auto& [row, time] : c.times) {
      EXPECT_EQ(line_of(acc, row + 1).substr(0, time.size()), time) << c.field << " row " << row;
    }
  }
}

TEST(DigitalRecords, ColumnsFollowFileOrderNotChannelNumbers) {
  fx::RecordOptions options;
  options.volume = 1;
  options.channels = 3;
  options.npts = {30};
  options.stations = {12, 3, 7};
  const fx::Record v1 = fx::build_record(options);
  convert_and_check(v1, "abc.v1");
  E2eRun run;
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  EXPECT_TRUE(run.file("abc.ac1").starts_with("    Time   A1_ch012  A1_ch003  A1_ch007\n"));
}

TEST(DigitalRecords, FiftyChannelsAssemble) {
  fx::RecordOptions options;
  options.volume = 1;
  options.channels = 50;
  options.npts = {25};
  const fx::Record v1 = fx::build_record(options);
  convert_and_check(v1, "abc.v1");
}

TEST(DigitalRecords, CarriageReturnLineEndsLeaveTheTextsUnchanged) {
  const fx::Record v2 = record(2, {17, 17});
  E2eRun run;
  fx::write_file("abc.v2", v2, fx::RenderOptions{fx::LineEnding::crlf, false});
  run.run({"abc.v2"});
  expect_converted(run, v2, "abc.v2", {"abc.v2"});
}

TEST(DigitalRecords, OutputsLandInTheCurrentDirectoryNamedAfterTheLastPathPart) {
  E2eRun run;
  const fx::Record v2 = record(2, {10, 10});
  std::filesystem::create_directory("sub");
  fx::write_file("sub/abc.v2", v2);
  run.run({"./sub/abc.v2"});
  const std::vector<std::string> log = expected_log(v2, "abc.v2", {"./sub/abc.v2"});
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.output, on_screen(log));
  EXPECT_EQ(run.files(), sorted({"Chn001v2.Hdr", "Chn002v2.Hdr", "abc.acc", "abc.dis", "abc.vel",
                                 "sub", "tabulex.log"}));
  EXPECT_EQ(run.file("abc.vel"), expected_columns(staging(v2, "V"), "V"));
}

TEST(DigitalRecords, InputIsOpenedByAnyPathLetterCaseAndLength) {
  // Outputs go to the current directory, named by the last component's stem, lower-cased and
  // never cut; a name without a "." gives its whole self as the stem.
  const fx::Record v2 = record(2, {10});
  for (const std::string input : {"northridge_1994_station_7.v2", "QUAKE.V2", "quake"}) {
    SCOPED_TRACE(input);
    E2eRun run;
    fx::write_file(input, v2);
    run.run({input});
    expect_converted(run, v2, input, {input});
  }
  {
    E2eRun run;
    std::filesystem::create_directories("sub/dir");
    fx::write_file("sub/dir/Quake.V2", v2);
    run.run({"sub/dir/Quake.V2"});
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(run.files(), sorted({"Chn001v2.Hdr", "quake.acc", "quake.dis", "quake.vel", "sub",
                                   "tabulex.log"}));
    EXPECT_EQ(run.file("quake.acc"), expected_columns(staging(v2, "A"), "A"));
  }
  {
    // An absolute path of more than 60 characters is shown whole where it is named.
    E2eRun run;
    const std::string missing = (run.dir.path() / "a_folder_with_a_long_name/Missing.v2").string();
    run.run({missing});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(
        run.file("tabulex.log").find("Opnfil: File to be opened not found: " + missing + "\n"),
        std::string::npos);
  }
}

TEST(DigitalRecords, InputNamedLikeAnOutputIsNeverWrittenOver) {
  const fx::Record v2 = record(2, {10, 10});
  const std::string original = fx::render_text(v2);
  for (const std::string input : {"abc.acc", "./abc.dis"}) {
    E2eRun run;
    fx::write_file(base_of(input), original);
    run.run({input});
    EXPECT_EQ(run.result.status, 1) << input;
    EXPECT_EQ(run.file(base_of(input)), original) << input;
    EXPECT_NE(run.result.output.find(base_of(input) + "; Stop\n"), std::string::npos)
        << run.result.output;
    EXPECT_EQ(run.result.output.find("Headers for each channel"), std::string::npos);
  }
}

TEST(DigitalRecords, CleanUpSparesTheInputAndTheOutputsWhoseNamesMatchItsPattern) {
  // Each name, and the column or pair files named after it, matches the pattern of the volume's
  // temporary files (?_chn.???, v0_chn.???, a1_chn.???).
  struct Case {
    int volume;
    bool film;
    std::string input;
  };
  const Case cases[] = {
      {2, false, "q_chn.v2x"},
      {0, false, "v0_chn.raw"},
      {1, false, "a1_chn.v1"},
      {1, true, "a1_chn.v1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    fx::RecordOptions options;
    options.volume = c.volume;
    options.film = c.film;
    options.channels = 2;
    options.npts = {10};
    convert_and_check(fx::build_record(options), c.input);
  }
}

TEST(DigitalRecords, LogExcerptsFollowIntegerWords29And30) {
  struct Case {
    int n, m;
  };
  // Empty excerpts (the second still shows its 17 characters), and lengths beyond 80.
  const Case cases[] = {{0, -4}, {-3, -20}, {5, 0}, {200, 200}};
  for (int volume : {0, 1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(volume) + ": " + std::to_string(c.n) + " " + std::to_string(c.m));
      fx::Record rec = record(volume, {6, 6}, volume == 0 ? "(10i8)" : " (8f10.3)");
      rec.channels[0].headers.word(29) = c.n;
      rec.channels[0].headers.word(30) = c.m;
      convert_and_check(rec, "abc.rec");
    }
  }
}

TEST(DigitalRecords, TraceLevel1TracesEachStepAndWritesTheSameFiles) {
  const fx::Record v2 = record(2, {9});
  E2eRun run;
  fx::write_file("abc.v2", v2);
  run.run({"abc.v2", "ktest=1"});
  EXPECT_EQ(run.result.status, 0);
  const std::vector<std::string> steps = {
      " nVol,Chn,film= 2 1 F",
      "  >>In write_hdr_file, for StaChn 1",
      " >>In parse_format, string= (8f10.3)",
      ">>In write_chn_tmpfile: Chn,pts,pts/ln=",
      "<<Lv write_chn_tmpfile, file A_chn.001 ",
      "<<Lv write_chn_tmpfile, file D_chn.001 ",
      " No. of accel,veloc,displ pts read=      9      9      9\n",
      " >>In write_cols, avd,npts = A 9\n",
      "File abc.acc written with  1 columns of accel data, and time in Col 1.\n",
      " <<Leaving write_cols\n",
      " >>In write_cols, avd,npts = D 9\n",
      "Headers for each channel are in file ChnNNNv2.hdr\n",
  };
  size_t at = 0;
  for (const std::string& step : steps) {
    at = run.result.output.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\nin\n" << run.result.output;
  }
  EXPECT_EQ(run.file("abc.acc"), expected_columns(staging(v2, "A"), "A"));
  EXPECT_EQ(run.file("tabulex.log"), joined(expected_log(v2, "abc.v2", {"abc.v2", "ktest=1"})));
}

TEST(DigitalRecords, TraceLevel2AsksBeforeEveryChannel) {
  const fx::Record v1 = record(1, {8, 8});
  const std::string question = " ichn= ";
  struct Case {
    std::string answers;
    int status;
    bool converted;
  };
  const Case cases[] = {
      {"y\ny\ny\n", 0, true},  // two channels, then once more before the end of the file
      {"yes\nY\n", 1, false},  // a capital Y ends the run
      {"y\n", 1, false},       // no answer can be read: the run ends, it does not hang
      {"n\n", 1, false},
  };
  for (const Case& c : cases) {
    E2eRun run;
    fx::write_file("abc.v1", v1);
    run.run({"abc.v1", "ktest=2"}, c.answers);
    EXPECT_EQ(run.result.status, c.status) << c.answers;
    const std::string& out = run.result.output;
    EXPECT_NE(out.find(" ichn= 1, continue? "), std::string::npos) << out;
    if (c.converted) {
      EXPECT_NE(out.find(" ichn= 3, continue? "), std::string::npos) << out;
      EXPECT_EQ(run.file("abc.ac1"), expected_columns(staging(v1, "A1"), "A1"));
    } else {
      const std::vector<std::string> files = run.files();
      EXPECT_EQ(std::find(files.begin(), files.end(), "abc.ac1"), files.end()) << c.answers;
      EXPECT_EQ(out.find("Headers for each channel"), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace tabulex::testing
