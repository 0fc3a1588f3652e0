// How the built program ends on records it cannot, or can only partly, convert: the stop
// messages, the error reports that let the run go on, the exit status and the files left.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "fixtures/damage.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "test_support/file_size_limit.h"

namespace tabulex::testing {
namespace {

fx::Record record(int volume, int channels, int npts = 12) {
  fx::RecordOptions options;
  options.volume = volume;
  options.channels = channels;
  options.npts = {npts};
  return fx::build_record(options);
}

// The caller's lists are left as they are and the joined one is returned, so expected logs can be
// built by nesting calls in the order the lines are printed.
std::vector<std::string> with(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::vector<std::string> headers(const fx::Record& record) {
  std::vector<std::string> names;
  for (const fx::Channel& channel : record.channels) {
    names.push_back(header_name(channel.station(), record.volume));
  }
  return names;
}

// A report through nerrmsg that ends the run.
std::vector<std::string> fatal(const std::string& message) { return {message, "*Terminating*"}; }

TEST(ScanFailures, A51stChannelStopsBeforeItsHeadersAreRead) {
  E2eRun run;
  const fx::Record v1 = record(1, 51, 5);
  fx::Record first50 = v1;
  first50.channels.pop_back();
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  const std::vector<std::string> log =
      with({command_line_log({"abc.v1"})}, scan_log(first50, "abc.v1"));
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, on_screen(log) + "More that 50 chns - stop\n");
  // The log says why the run stopped.
  EXPECT_EQ(run.file("tabulex.log"), joined(log) + "More that 50 chns - stop\n");
  EXPECT_EQ(run.files(), sorted(with(headers(first50), {"abc.v1", "tabulex.log"})));
}

TEST(ScanFailures, SamplingIntervalsMayDifferFromChannel1sByAtMostAThousandth) {
  struct Case {
    int volume;
    int word;  // real header word of channel 1 that is changed
    std::string text;
    std::string stop;  // empty: the run converts
  };
  const Case cases[] = {
      {0, 13, "    10.900", ""},  // thousandths: 0.0109 against 0.010
      {0, 13, "    11.500", "Err - V0 dt changd in file"},
      {1, 13, "    10.900", ""},
      {1, 13, "    11.500", "Err - Accel dt changd in file"},
      {2, 61, "    0.0109", ""},
      {2, 61, "    0.0115", "Err - Accel dt changd in file"},
      {2, 74, "    0.0115", "Err: Vel dt change in file"},
      {2, 75, "    0.0115", "Err: Dsp dt changd in file"},
      {2, 75, "    0.0090", ""},  // exactly a thousandth, though not in single precision
      {1, 13, "    11.000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + " word " + std::to_string(c.word) + " " +
                 c.text);
    fx::Record rec = record(c.volume, 2);
    rec.channels[0].headers.set_real_text(c.word, c.text);
    E2eRun run;
    fx::write_file("abc.rec", rec);
    run.run({"abc.rec"});
    if (c.stop.empty()) {
      expect_converted(run, rec, "abc.rec", {"abc.rec"});
      continue;
    }
    const std::vector<std::string> log =
        with({command_line_log({"abc.rec"})}, scan_log(rec, "abc.rec"));
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.output, on_screen(log) + c.stop + "\n");
    EXPECT_EQ(run.file("tabulex.log"), joined(log) + (c.stop.empty() ? "" : c.stop + "\n"));
    EXPECT_EQ(run.files(), sorted(with(headers(rec), {"abc.rec", "tabulex.log"})));
  }
}

TEST(ScanFailures, VolumeChangeIsReportedTheRunGoesOnAndExitsWith1) {
  // A volume 1 channel, then a volume 2 channel: the second is read by its own layout, and the
  // last channel's volume decides what is assembled.
  const fx::Record v1 = record(1, 1);
  fx::RecordOptions options;
  options.volume = 2;
  options.channels = 1;
  options.npts = {12};
  options.stations = {2};
  const fx::Record v2 = fx::build_record(options);
  E2eRun run;
  fx::write_file("abc.v1", fx::render_text(v1) + fx::render_text(v2));
  run.run({"abc.v1"});

  std::vector<std::string> log = {command_line_log({"abc.v1"})};
  log = with(log, channel_log(v1.channels[0], 1, true));
  log.push_back("Error: Vol change within file");
  log = with(log, channel_log(v2.channels[0], 2, false));
  for (std::string_view avd : {"A", "V", "D"}) {
    log.push_back(column_message("abc" + std::string(column_kind(avd).extension), 1, avd));
  }
  log.push_back(final_message(2));
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, on_screen(log));
  EXPECT_EQ(run.file("tabulex.log"), joined(log));
  EXPECT_EQ(run.file("Chn001v1.Hdr"), expected_header(v1.channels[0]));
  EXPECT_EQ(run.file("Chn002v2.Hdr"), expected_header(v2.channels[0]));
  EXPECT_EQ(run.file("abc.acc"), expected_columns({&v2.channels[0]}, "A"));
  EXPECT_EQ(run.file("abc.dis"), expected_columns({&v2.channels[0]}, "D"));
  EXPECT_EQ(run.files(), sorted({"Chn001v1.Hdr", "Chn002v2.Hdr", "abc.acc", "abc.dis", "abc.v1",
                                 "abc.vel", "tabulex.log"}));
}

TEST(ScanFailures, WrongEndFlagIsReportedAndTheRunGoesOn) {
  fx::Record v2 = record(2, 2);
  // The blank moves /& off the first column. The reader still takes the line as the end of the
  // channel, so the second channel starts where it should and the columns come out whole.
  v2.channels[0].end_line = " /&";
  E2eRun run;
  fx::write_file("abc.v2", v2);
  run.run({"abc.v2"});
  std::vector<std::string> full = expected_log(v2, "abc.v2", {"abc.v2"});
  // The report follows the first channel's lines (command line, two excerpts, its own line).
  full.insert(full.begin() + 4, "Err: End-of-Chn flag not found");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, on_screen(full));
  EXPECT_EQ(run.file("tabulex.log"), joined(full));
  EXPECT_EQ(run.file("abc.vel"), expected_columns(staging(v2, "V"), "V"));
  EXPECT_EQ(run.files(), sorted({"Chn001v2.Hdr", "Chn002v2.Hdr", "abc.acc", "abc.dis", "abc.v2",
                                 "abc.vel", "tabulex.log"}));
}

TEST(ScanFailures, MissingEndFlagTakesTheNextChannelsFirstLine) {
  const fx::Record v1 = record(1, 2);
  std::string text = fx::render_text(v1);
  fx::remove_line(text, fx::layout_of(v1).line("ch1.end"));
  E2eRun run;
  fx::write_file("abc.v1", text);
  run.run({"abc.v1"});
  // The second channel's text line 2 then stands where a first line is looked for.
  const std::vector<std::string> log =
      with(with(with({command_line_log({"abc.v1"})}, channel_log(v1.channels[0], 1, true)),
                {"Err: End-of-Chn flag not found"}),
           fatal("Err: File not a v1,2,3 TRELMO file; Stop"));
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, on_screen(log) + " \n");
  EXPECT_EQ(run.file("tabulex.log"), joined(log));
  EXPECT_EQ(run.files(), sorted({"Chn001v1.Hdr", "abc.v1", "tabulex.log"}));
}

TEST(ScanFailures, BadHeaderIsReportedAndTheRunGoesOn) {
  fx::Record v1 = record(1, 2);
  v1.channels[0].headers.set_real_text(20, "   1.2.3.4");  // after the interval, word 13
  E2eRun run;
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  std::vector<std::string> full = expected_log(v1, "abc.v1", {"abc.v1"});
  // The report is printed while the header is being read, so it comes directly after the command
  // line and before the channel's own lines.
  full.insert(full.begin() + 1, "Err: Bad header");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, on_screen(full));
  EXPECT_EQ(run.file("tabulex.log"), joined(full));
  EXPECT_EQ(run.file("Chn001v1.Hdr"), expected_header(v1.channels[0]));  // copied as read
  // The interval stands before the bad word and is still read, so the time column and the values
  // must equal those of an undamaged record.
  EXPECT_EQ(run.file("abc.ac1"), expected_columns(staging(v1, "A1"), "A1"));
}

TEST(ScanFailures, FileEndingInsideTheHeadersStopsAtTheFormatLine) {
  const fx::Record v1 = record(1, 2);
  fx::Record first = v1;
  first.channels.resize(1);
  std::string text = fx::render_text(v1);
  fx::truncate_in(text, fx::layout_of(v1), "ch2.ints", 2);
  E2eRun run;
  fx::write_file("abc.v1", text);
  run.run({"abc.v1"});
  const std::vector<std::string> log = with(
      with(with({command_line_log({"abc.v1"})}, scan_log(first, "abc.v1")), {"Err: Bad header"}),
      channel_log(v1.channels[1], 1, false));
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.output, on_screen(log) + "Err reading v1 format line\n");
  EXPECT_EQ(run.file("tabulex.log"), joined(log) + "Err reading v1 format line\n");
  EXPECT_EQ(run.files(), sorted({"Chn001v1.Hdr", "Chn002v1.Hdr", "abc.v1", "tabulex.log"}));
}

TEST(ScanFailures, NegativeCountStops) {
  struct Case {
    int volume;
    int word;
  };
  const Case cases[] = {{0, 28}, {1, 33}, {2, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE("word " + std::to_string(c.word));
    const fx::Record rec = record(c.volume, 1);
    std::string text = fx::render_text(rec);
    fx::set_int_word(text, fx::layout_of(rec), 1, c.word, -5);
    fx::Record shown = rec;
    shown.channels[0].headers.word(c.word) = -5;
    E2eRun run;
    fx::write_file("abc.rec", text);
    run.run({"abc.rec"});
    const std::vector<std::string> log =
        with(with({command_line_log({"abc.rec"})}, scan_log(rec, "abc.rec")),
             fatal("*Negative number of values in header; Stop"));
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.output, on_screen(log) + " \n");
    EXPECT_EQ(run.file(header_name(1, c.volume)), expected_header(shown.channels[0]));
    EXPECT_EQ(run.files(), sorted({header_name(1, c.volume), "abc.rec", "tabulex.log"}));
  }
}

TEST(ScanFailures, StationChannelNumberMustFitThreeDigits) {
  // File names give the number three digits, as in A1_chn.004, so 1000 would need a fourth and -1
  // has no place there. The check comes before the header file is written, which is why the input
  // and the log are all that is left.
  for (int station : {1000, -1}) {
    fx::Record v1 = record(1, 1);
    v1.channels[0].headers.word(3) = station;
    E2eRun run;
    fx::write_file("abc.v1", v1);
    run.run({"abc.v1"});
    const std::vector<std::string> log = with(
        {command_line_log({"abc.v1"})},
        fatal("*Station channel number out of range 0-999: " + std::to_string(station) + "; Stop"));
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.output, on_screen(log) + " \n");
    EXPECT_EQ(run.files(), sorted({"abc.v1", "tabulex.log"}));
  }
  // 0 and 999 are channel numbers like any other.
  fx::RecordOptions options;
  options.channels = 2;
  options.npts = {8};
  options.stations = {999, 0};
  const fx::Record v1 = fx::build_record(options);
  E2eRun run;
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  expect_converted(run, v1, "abc.v1", {"abc.v1"});
}

TEST(ScanFailures, FilesThatAreNoRecord) {
  struct Case {
    std::string text;
    std::vector<std::string> after;  // console lines after the command line
  };
  // An empty file has no first line to judge, so it gets its own message, without the
  // *Terminating* line and the blank one that follow a rejected first line.
  const Case cases[] = {
      {"", {"*No channel found in the input file abc.v2; Stop"}},
      {"Processed data\n/&\n", {"Err: File not a v1,2,3 TRELMO file; Stop", "*Terminating*", " "}},
      {" Corrected accelerogram\n",
       {"Err: File not a v1,2,3 TRELMO file; Stop", "*Terminating*", " "}},
  };
  for (const Case& c : cases) {
    E2eRun run;
    fx::write_file("abc.v2", c.text);
    run.run({"abc.v2"});
    EXPECT_EQ(run.result.status, 1) << c.text;
    EXPECT_EQ(run.result.output, joined(with({command_line_log({"abc.v2"})}, c.after)));
    EXPECT_EQ(run.files(), sorted({"abc.v2", "tabulex.log"}));
  }
}

TEST(ScanFailures, OutputThatCannotBeWrittenEndsTheRunNamingIt) {
  struct Case {
    bool film;
    std::string name;
    bool full;  // a device that takes no data, else a directory in the file's place
    std::string stop;
  };
  // A directory under the output's name makes the open fail; /dev/full opens and refuses the data,
  // so the failure appears on writing. The cases name later files as well as a first one, such as
  // abc.vel after abc.acc, so an output that succeeded earlier must not hide the failure.
  const Case cases[] = {
      {false, "abc.vel", false, "*Couldnt open column file abc.vel; Stop"},
      {false, "abc.dis", true, "*Error writing column file abc.dis; Stop"},
      {true, "abc.002", false, "*Couldnt open pair file abc.002; Stop"},
      {true, "abc.001", true, "*Error writing pair file abc.001; Stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx::RecordOptions options;
    options.volume = c.film ? 1 : 2;
    options.film = c.film;
    options.channels = 2;
    // Six values can sit in a stream's buffer until it is flushed or closed, so the write error
    // may first show there and has to be checked then.
    options.npts = {6};
    E2eRun run;
    fx::write_file("abc.rec", fx::build_record(options));
    if (c.full) {
      std::filesystem::create_symlink("/dev/full", c.name);
    } else {
      std::filesystem::create_directory(c.name);
    }
    run.run({"abc.rec"});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_TRUE(run.result.output.ends_with("\n" + c.stop + "\n")) << run.result.output;
    EXPECT_EQ(run.result.output.find("Headers for each channel"), std::string::npos);
  }
}

// A disk that fills while a column file is written: the run ends naming it, and the part
// written is not left behind for a loader to take as the whole record.
TEST(ScanFailures, AColumnFileCutShortByAFullDiskIsNotLeftBehind) {
  E2eRun run;
  fx::write_file("abc.v2", record(2, 2, 2000));
  {
    // Files of the run may grow to 16 KiB: the header files fit, the columns do not.
    const FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.set());
    run.run({"abc.v2", "overwrite"});
  }
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(run.result.output.ends_with("\n*Error writing column file abc.acc; Stop\n"))
      << run.result.output;
  EXPECT_FALSE(std::filesystem::exists("abc.acc"));
}

// Two channels with one station channel number once shared a temporary file, and the assembly
// stopped. Each channel's values are taken from its own place in the input now: both columns
// are written, under the one heading they name; the second header file replaces the first.
TEST(ScanFailures, TwoChannelsWithOneNumberGiveAColumnEach) {
  fx::RecordOptions options;
  options.channels = 2;
  options.npts = {6};
  options.stations = {4, 4};
  const fx::Record v1 = fx::build_record(options);
  E2eRun run;
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.file("Chn004v1.Hdr"), expected_header(v1.channels[1]));
  EXPECT_EQ(run.file("abc.ac1"), expected_columns({&v1.channels[0], &v1.channels[1]}, "A1"));
  EXPECT_TRUE(run.file("abc.ac1").starts_with("    Time   A1_ch004  A1_ch004\n"));
  EXPECT_EQ(run.files(), sorted({"Chn004v1.Hdr", "abc.ac1", "abc.v1", "tabulex.log"}));
}

}  // namespace
}  // namespace tabulex::testing
