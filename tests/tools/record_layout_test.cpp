/*
 * Checks where the lines of a generated record fall and what stands in them, against counts worked
 * out by hand. Records are built from options, layout_of names the line spans, and the rendered
 * text is split and read at those places, so builder, layout and renderer have to agree. Lines and
 * vector indexes count from 0, header words from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/record_builder.h"
#include "fixtures/render.h"

namespace tabulex::fixtures {
namespace {

// Splits at each LF and drops it; a CR before it would stay on the line. Text after the last LF is
// not returned, but it leaves start short of the size and so fails the test.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

RecordOptions one_channel(int volume, int npts, std::string format = " (8f10.3)") {
  RecordOptions options;
  options.volume = volume;
  options.channels = 1;
  options.npts = {npts};
  options.format = std::move(format);
  return options;
}

// Integer header word `n` read back from the file's 5-column fields.
int word_in_file(const std::vector<std::string>& lines, const Layout& layout, int channel, int n) {
  const std::string& line =
      lines[layout.line("ch" + std::to_string(channel) + ".ints", (n - 1) / 16)];
  // Word 53 has index 52, so its field starts at column 52 % 16 * 5 = 20. stoi skips the blanks
  // that pad the number on the left.
  return std::stoi(line.substr((n - 1) % 16 * 5, 5));
}

std::string real_in_file(const std::vector<std::string>& lines, const Layout& layout, int n) {
  return lines[layout.line("ch1.reals", (n - 1) / 8)].substr((n - 1) % 8 * 10, 10);
}

TEST(RecordLayout, Volume1ChannelOf2000ValuesTakes279Lines) {
  const Record record = build_record(one_channel(1, 2000));
  const Layout layout = layout_of(record);
  EXPECT_EQ(layout.lines, 279u);  // 13 + 7 + 7 + 1 + 250 + 1
  EXPECT_EQ(layout.find("ch1.text").count, 13u);
  EXPECT_EQ(layout.find("ch1.ints").count, 7u);
  EXPECT_EQ(layout.find("ch1.reals").count, 7u);
  EXPECT_EQ(layout.line("ch1.A1.format"), 27u);
  EXPECT_EQ(layout.find("ch1.A1.data").count, 250u);
  EXPECT_EQ(layout.line("ch1.end"), 278u);
  EXPECT_EQ(lines_of(render_text(record)).size(), 279u);
}

TEST(RecordLayout, Volume2HeadersTake45LinesBeforeTheFirstFormatLine) {
  RecordOptions options = one_channel(2, 17);
  options.channels = 2;
  const Layout layout = layout_of(build_record(options));
  EXPECT_EQ(layout.line("ch1.A.format"), 25u + 7 + 13);
  // 17 values at 8 a line take 3 lines; each section is a format line and its data.
  EXPECT_EQ(layout.find("ch1.A.data").count, 3u);
  // Each section takes 1 + 3 = 4 lines, so V starts at 45 + 4 = 49, D at 53, the end line at 57
  // and the next channel at 58.
  EXPECT_EQ(layout.line("ch1.V.format"), 49u);
  EXPECT_EQ(layout.line("ch1.D.format"), 53u);
  EXPECT_EQ(layout.line("ch1.end"), 57u);
  EXPECT_EQ(layout.line("ch2.text"), 58u);
}

TEST(RecordLayout, FilmChannelWith12PairsHasThreeDataLinesAfterItsRealHeader) {
  RecordOptions options = one_channel(1, 12);
  options.film = true;
  const Record record = build_record(options);
  const Layout layout = layout_of(record);
  const std::vector<std::string> lines = lines_of(render_text(record));
  const Span& pairs = layout.find("ch1.pairs");
  EXPECT_EQ(pairs.first, 13u + 7 + 7);  // no format line
  ASSERT_EQ(pairs.count, 3u);
  // A full line holds 5 pairs, 10 fields of 7 columns.
  EXPECT_EQ(lines[pairs.first].size(), 70u);
  EXPECT_EQ(lines[pairs.first + 2].size(), 28u);  // 2 pairs, 4 fields of 7
  EXPECT_EQ(lines[pairs.first + 3], "/&");
  const Channel& channel = record.channels[0];
  // Two full lines hold pairs 0 to 9, so the third starts with pair 10. The value of pair 11 is
  // its fourth field, at column 3 * 7 = 21.
  EXPECT_EQ(lines[pairs.first + 2].substr(0, 7), channel.pair_time(10));
  EXPECT_EQ(lines[pairs.first + 2].substr(21, 7), channel.pair_value(11));
  EXPECT_EQ(channel.pair_time(0), "  0.000");
  // Word 8 is 1 for film; the header test further down expects 0 for a record that is not film.
  EXPECT_EQ(word_in_file(lines, layout, 1, 8), 1);
}

TEST(RecordLayout, DataLinesHoldTheModelsValueTextsSideBySide) {
  struct Case {
    int volume;
    const char* format;
    int npts;
    std::size_t lines, last_line_columns;
  };
  // The last line's columns are the values left over times their width: 25 values at 10 a line
  // leave 5 of 8 columns, 40 in all, and 11 at 5 a line leave 1 of 15. Blanks inside the format
  // and text after its closing parenthesis do not change the layout, and 1x adds no column to the
  // data line, which stays at 80.
  const Case cases[] = {
      {0, " (10i8)", 25, 3, 40},           {1, " (8f10.3)", 16, 2, 80},
      {2, "(5e15.7)", 11, 3, 15},          {1, "( 8 F 10 . 3 )", 9, 2, 10},
      {1, " (1x,8f10.3)   (x)", 8, 1, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const Record record = build_record(one_channel(c.volume, c.npts, c.format));
    const Layout layout = layout_of(record);
    const std::vector<std::string> lines = lines_of(render_text(record));
    const DataSection& section = record.channels[0].sections[0];
    // The format line comes out exactly as given, blanks included, even where they mean nothing to
    // the layout.
    EXPECT_EQ(lines[layout.line("ch1." + section.kind + ".format")], c.format);
    const Span& data = layout.find("ch1." + section.kind + ".data");
    ASSERT_EQ(data.count, c.lines);
    std::string joined;
    for (std::size_t i = 0; i < data.count; ++i) joined += lines[data.first + i];
    // Nothing may stand between values or at a line's end, so the joined lines must equal the
    // model's run of all its values.
    EXPECT_EQ(joined, section.values.run(0, section.values.size()));
    EXPECT_EQ(lines[data.first + data.count - 1].size(), c.last_line_columns);
  }
}

TEST(RecordLayout, HeaderWordsStandInTheirColumns) {
  RecordOptions options = one_channel(2, 300);
  options.stations = {123};
  options.dt = 0.005;
  const Record record = build_record(options);
  const Layout layout = layout_of(record);
  const std::vector<std::string> lines = lines_of(render_text(record));
  EXPECT_EQ(word_in_file(lines, layout, 1, 3), 123);
  EXPECT_EQ(word_in_file(lines, layout, 1, 8), 0);
  // Volume 2 repeats the count in three integer words and the time step in three real words; a
  // reader may use any of them, so they must agree.
  for (int n : {53, 64, 66}) EXPECT_EQ(word_in_file(lines, layout, 1, n), 300) << n;
  for (int n : {61, 74, 75}) EXPECT_EQ(real_in_file(lines, layout, n), "     0.005") << n;
  // The excerpts shown for the first channel cover the text of lines 3 and 7.
  const Headers& headers = record.channels[0].headers;
  EXPECT_EQ(word_in_file(lines, layout, 1, 29), static_cast<int>(headers.text[2].size()));
  EXPECT_EQ(word_in_file(lines, layout, 1, 30) + 4, static_cast<int>(headers.text[6].size()));

  RecordOptions v1 = one_channel(1, 300);
  const Record uncorrected = build_record(v1);
  const std::vector<std::string> v1_lines = lines_of(render_text(uncorrected));
  const Layout v1_layout = layout_of(uncorrected);
  EXPECT_EQ(word_in_file(v1_lines, v1_layout, 1, 33), 300);
  EXPECT_NE(word_in_file(v1_lines, v1_layout, 1, 28), 300);        // word 33 must be the one read
  EXPECT_EQ(real_in_file(v1_lines, v1_layout, 13), "    10.000");  // thousandths of a second

  v1.count_in_word28 = true;
  const Record by_word28 = build_record(v1);
  // The option moves the count rather than copying it: word 33 drops to 0, so only word 28 can
  // supply it.
  EXPECT_EQ(by_word28.channels[0].headers.word(33), 0);
  EXPECT_EQ(by_word28.channels[0].headers.word(28), 300);
}

TEST(RecordLayout, FirstTextLineStartsWithTheVolumeWordInTheCaseAskedFor) {
  struct Case {
    int volume;
    WordCase word_case;
    const char* word;
  };
  const Case cases[] = {{0, WordCase::upper, "RAW "},
                        {1, WordCase::title, "Uncorrected "},
                        {2, WordCase::lower, "corrected "}};
  for (const Case& c : cases) {
    RecordOptions options = one_channel(c.volume, 10);
    options.word_case = c.word_case;
    const Channel channel = build_channel(options, 0);
    // The blank after each word makes sure the whole word was matched and not the start of a
    // longer one.
    EXPECT_TRUE(channel.headers.text[0].starts_with(c.word)) << channel.headers.text[0];
    EXPECT_EQ(channel.headers.text.size(), c.volume == 0 ? 14u : c.volume == 1 ? 13u : 25u);
    for (const std::string& line : channel.headers.text) EXPECT_LE(line.size(), 80u);
  }
}

TEST(RecordLayout, Volume2FilmKeepsItsFormatLinesButLaysOut8ValuesOf10Columns) {
  RecordOptions options = one_channel(2, 20, "(10i8)");
  options.film = true;
  const Channel channel = build_channel(options, 0);
  // Following "(10i8)" would give 10 values of 8 columns. The two numbers come out the other way
  // round here, so the checks show that film ignores the format line it carries.
  for (const DataSection& section : channel.sections) {
    EXPECT_EQ(section.format_line, "(10i8)");
    EXPECT_EQ(section.per_line, 8);
    EXPECT_EQ(section.values.width(), 10);
  }
  EXPECT_EQ(channel.headers.word(8), 1);
}

TEST(RecordLayout, ChannelsBeyondFiftyKeepTheirOwnCountsAndStations) {
  RecordOptions options = one_channel(0, 5);
  options.channels = 51;
  options.npts = std::vector<int>(51, 5);
  // One odd count among equal ones shows whether a channel reads its own entry. Four values still
  // fit on one line, so the line total below does not change.
  options.npts[1] = 4;
  const Record record = build_record(options);
  ASSERT_EQ(record.channels.size(), 51u);
  // No stations are given, so the channel at index 50 takes its own number, 51.
  EXPECT_EQ(record.channels[50].station(), 51);
  EXPECT_EQ(record.channels[1].section("V0").values.size(), 4u);
  EXPECT_EQ(record.channels[1].headers.word(28), 4);
  // Every channel takes 31 lines, so 51 of them take 1581, and the last line, counted from 0, is
  // 1580.
  EXPECT_EQ(layout_of(record).line("ch51.end"), 51u * (14 + 7 + 7 + 1 + 1 + 1) - 1);
}

TEST(RecordLayout, PaddingAndCrLfChangeOnlyTheLineEnds) {
  const Record record = build_record(one_channel(1, 3));
  const std::string plain = render_text(record);
  const std::string crlf = render_text(record, {LineEnding::crlf, false});
  std::string expected;
  // lines_of has dropped the LF, so the expected text differs from the plain one only by the added
  // CR.
  for (const std::string& line : lines_of(plain)) expected += line + "\r\n";
  EXPECT_EQ(crlf, expected);
  for (const std::string& line : lines_of(render_text(record, {LineEnding::lf, true}))) {
    EXPECT_GE(line.size(), 80u);
  }
}

}  // namespace
}  // namespace tabulex::fixtures
