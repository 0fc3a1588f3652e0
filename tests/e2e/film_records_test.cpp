// Film records converted by the built program: a pair file per volume 1 film channel, read in
// blocks of 100 pairs, and volume 2 film channels read as " (8f10.3)".

#include <gtest/gtest.h>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "fixtures/damage.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"

namespace tabulex::testing {
namespace {

// One channel per entry of npts, so film({12, 7, 5}) gives three channels with 12, 7 and 5 pairs.
fx::Record film(std::vector<int> npts, int volume = 1) {
  fx::RecordOptions options;
  options.volume = volume;
  options.film = true;
  // The count is taken before the next line moves npts away.
  options.channels = static_cast<int>(npts.size());
  options.npts = std::move(npts);
  // Word 28 carries the count, so that a channel may have none (word 33 is 0 either way).
  options.count_in_word28 = volume == 1;
  return fx::build_record(options);
}

void convert_and_check(const fx::Record& record, const std::string& input) {
  // The run and its scratch directory must exist before the record is written, because both
  // write_file and the program get the bare file name.
  E2eRun run;
  fx::write_file(input, record);
  run.run({input});
  expect_converted(run, record, input, {input});
}

// Counts line ends, so a heading counts as a line too.
size_t lines_in(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(FilmRecords, ThreeFilmChannelsGiveThreePairFilesAndNoColumnFile) {
  E2eRun run;
  const fx::Record v1 = film({12, 7, 5});
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  expect_converted(run, v1, "abc.v1", {"abc.v1"});
  // The literal texts from here on pin the heading and messages without the helpers that
  // expect_converted builds its own from.
  EXPECT_EQ(line_of(run.file("abc.002"), 0), "       Time  v1Achn002");
  EXPECT_NE(
      run.result.output.find("File abc.002 written with digitized t(i),a(i) pairs for Chn  2\n"),
      std::string::npos);
  EXPECT_TRUE(run.result.output.ends_with("Headers for each channel are in file ChnNNNv1.hdr\n"));
}

TEST(FilmRecords, BlocksOfAHundredPairsLeaveTheInputAtTheNextChannel) {
  // 237 pairs: blocks of 100, 100 and 37 from 20, 20 and 8 lines; 200 pairs: two full blocks
  // and one closing message. The next channel is read in step either way.
  for (int pairs : {237, 200}) {
    // A fresh directory for each count, since expect_converted compares the whole list of files
    // and leftovers would fail it.
    E2eRun run;
    const fx::Record v1 = film({pairs, 9});
    fx::write_file("abc.v1", v1);
    run.run({"abc.v1"});
    expect_converted(run, v1, "abc.v1", {"abc.v1"});
    // One line per pair and the heading: 238 lines for 237 pairs, 201 for 200.
    EXPECT_EQ(lines_in(run.file("abc.001")), static_cast<size_t>(pairs) + 1);
  }
}

TEST(FilmRecords, PairsAreWrittenAnewIn11ColumnsWith3Decimals) {
  fx::Record v1 = film({5});
  fx::Channel& channel = v1.channels[0];
  // Emptied, then refilled with exactly 10 texts, because the headers still announce the 5 pairs
  // that film() was given.
  channel.pairs = fx::FieldList(fx::kPairWidth);
  for (const char* text : {"  0.000", " -0.123",  // as the documentation shows it
                           "  12345", "   -5.",   // three implied decimals; none given
                           "       ", "  1.5  ",  // blank field is 0; blanks are ignored
                           "9999999", " 0.0005",  // the largest field; rounded to 3 decimals
                           " 1.2344", "-99.999"}) {
    channel.pairs.push_back(text);
  }
  E2eRun run;
  fx::write_file("abc.v1", v1);
  run.run({"abc.v1"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  // Spelled out because expected_pairs copies the model's texts, which is right only for those
  // with 3 decimals. Here "12345" has to become 12.345 and "0.0005" 0.001.
  EXPECT_EQ(run.file("abc.001"),
            joined({"       Time  v1Achn001", "      0.000     -0.123", "     12.345     -5.000",
                    "      0.000      1.500", "   9999.999      0.001", "      1.234    -99.999"}));
}

TEST(FilmRecords, NameWithoutADotGivesPairFilesNamedByTheDigits) {
  fx::RecordOptions options;
  options.volume = 1;
  options.film = true;
  options.channels = 2;
  options.npts = {6};
  // With the stem "abc" and its added dot, these stations give abc.007 and abc.012.
  options.stations = {7, 12};
  convert_and_check(fx::build_record(options), "abc");
}

TEST(FilmRecords, ChannelWithoutPairsGetsItsHeadingAndClosingMessage) {
  // The second channel has no sections, so is_film_pairs still expects a file for it, and with no
  // pairs expected_pairs leaves just the heading. The third channel shows that reading goes on in
  // step.
  convert_and_check(film({5, 0, 6}), "abc.v1");
}

TEST(FilmRecords, PairsThatCannotBeReadEndTheRunNamingTheLine) {
  // 237 pairs take pair lines 1 to 48; line 45 is in the third block.
  const fx::Record v1 = film({237});
  const fx::Layout layout = fx::layout_of(v1);
  struct Case {
    std::string what;
    std::string message;
    size_t pairsKept;  // the blocks read whole before the failing one
  };
  const Case cases[] = {
      {"ends", "*Err reading digitized pairs, file ended at pair line    46", 200},
      {"letters", "*Err reading digitized pairs, bad number in pair line    45", 200},
      {"first", "*Err reading digitized pairs, bad number in pair line     1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = fx::render_text(v1);
    if (c.what == "ends") fx::truncate_in(text, layout, "ch1.pairs", 45);
    if (c.what == "letters") {
      // Layout lines count from 0 within the section, so 44 is the line that the message calls 45.
      const size_t line = layout.line("ch1.pairs", 44);
      // The literal is two fields of 7 characters, which makes the second field the bad one.
      fx::replace_line(text, line, "  0.100  abc  " + std::string(v1.channels[0].pairs.run(2, 8)));
    }
    if (c.what == "first") fx::replace_line(text, layout.line("ch1.pairs"), "  0.000  0.1x3");
    E2eRun run;
    fx::write_file("abc.v1", text);
    run.run({"abc.v1"});
    fx::Record kept = v1;
    fx::FieldList read(fx::kPairWidth);
    // A pair is two texts, a time and a value, so 200 pairs take the first 400.
    for (size_t i = 0; i < 2 * c.pairsKept; ++i) read.push_back(v1.channels[0].pairs.at(i));
    kept.channels[0].pairs = read;
    // The first channel logs three lines: two excerpts and the line shown for every channel. The
    // error then stands where the pair file message would, and no closing message follows.
    const std::vector<std::string> log = {command_line_log({"abc.v1"}),
                                          channel_log(v1.channels[0], 1, true)[0],
                                          channel_log(v1.channels[0], 1, true)[1],
                                          channel_log(v1.channels[0], 1, true)[2],
                                          c.message,
                                          "*Terminating*"};
    EXPECT_EQ(run.result.status, 1);
    // The screen ends with a line of one blank that the log does not have.
    EXPECT_EQ(run.result.output, on_screen(log) + " \n");
    EXPECT_EQ(run.file("tabulex.log"), joined(log));
    EXPECT_EQ(run.file("abc.001"), expected_pairs(kept.channels[0]));
    // The header file and the pair file with its whole blocks stay after the failure, and nothing
    // else is left beside the input and the log.
    EXPECT_EQ(run.files(), sorted({"Chn001v1.Hdr", "abc.001", "abc.v1", "tabulex.log"}));
  }
}

TEST(FilmRecords, Volume1MixingFilmAndDigitalAssemblesTheDigitalChannels) {
  fx::RecordOptions digitalOptions;
  digitalOptions.volume = 1;
  digitalOptions.channels = 3;
  digitalOptions.npts = {20, 18, 22};
  const fx::Record digital = fx::build_record(digitalOptions);
  const fx::Record films = film({12, 7, 9});
  // Which channels are film, whichever kind the last one is.
  for (const std::vector<bool>& isFilm :
       {std::vector<bool>{false, true, false}, std::vector<bool>{false, false, true},
        std::vector<bool>{true, false, true}}) {
    fx::Record mixed;
    // The expected names, log and column kinds all follow from the volume, so it must be set on a
    // record put together by hand.
    mixed.volume = 1;
    for (size_t i = 0; i < isFilm.size(); ++i) {
      // The digital lengths differ, so the mix also decides the NaN rows: with film in the middle,
      // 20 values stand beside 22 and the first channel gets two NaN rows. With film first and
      // last, the 18 values stand alone and need none.
      mixed.channels.push_back(isFilm[i] ? films.channels[i] : digital.channels[i]);
    }
    SCOPED_TRACE(std::to_string(isFilm[0]) + std::to_string(isFilm[1]) + std::to_string(isFilm[2]));
    convert_and_check(mixed, "abc.v1");
  }
}

TEST(FilmRecords, Volume2FilmChannelIsReadAsEightFieldsOfTenWhateverItsFormatLinesSay) {
  fx::RecordOptions options;
  options.volume = 2;
  options.film = true;
  options.channels = 2;
  options.npts = {21};
  options.format = "(10f8.3)";
  const fx::Record v2 = fx::build_record(options);
  // These two checks make sure that the format line really contradicts the 10-character fields; if
  // they agreed, the conversion would prove nothing.
  ASSERT_EQ(v2.channels[0].section("A").format_line, "(10f8.3)");
  ASSERT_EQ(v2.channels[0].section("A").values.width(), 10);
  // These channels have sections, so column files are expected and no pair files.
  convert_and_check(v2, "abc.v2");
}

}  // namespace
}  // namespace tabulex::testing
