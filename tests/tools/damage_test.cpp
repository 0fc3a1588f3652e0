/*
 * Checks the functions that damage a rendered record: line edits, truncation, overwritten header
 * words and inserted garbage. The line edits are first compared on a short literal text; the
 * fixture tests then start from a two-channel volume 2 record, whose layout turns names such as
 * "ch2.ints" into line numbers from 0. That layout describes the undamaged file, so it fits only
 * while no edit has shifted the lines being looked up.
 */
#include "fixtures/damage.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/record_builder.h"
#include "fixtures/render.h"

namespace tabulex::fixtures {
namespace {

TEST(Damage, LineOperationsKeepTheOtherLinesAndTheirEnds) {
  struct Case {
    const char* name;
    void (*damage)(std::string&);
    const char* expected;
  };
  // The last line "d" has no line end. Duplicating it therefore joins the copy with a bare LF,
  // although the other lines end in CR LF, and removing it leaves the CR LF before it in place.
  const Case cases[] = {
      {"remove", [](std::string& f) { remove_line(f, 1); }, "a\r\nccc\r\nd"},
      {"remove last", [](std::string& f) { remove_line(f, 3); }, "a\r\nbb\r\nccc\r\n"},
      {"duplicate", [](std::string& f) { duplicate_line(f, 0); }, "a\r\na\r\nbb\r\nccc\r\nd"},
      {"duplicate last", [](std::string& f) { duplicate_line(f, 3); }, "a\r\nbb\r\nccc\r\nd\nd"},
      {"replace", [](std::string& f) { replace_line(f, 2, "(8a10)"); }, "a\r\nbb\r\n(8a10)\r\nd"},
      {"lengthen", [](std::string& f) { lengthen_line(f, 1, 5); }, "a\r\nbbxxx\r\nccc\r\nd"},
      {"truncate", [](std::string& f) { truncate_at(f, 5); }, "a\r\nbb"},
  };
  for (const Case& c : cases) {
    std::string file = "a\r\nbb\r\nccc\r\nd";
    c.damage(file);
    EXPECT_EQ(file, c.expected) << c.name;
  }
  std::string file = "a\nb\n";
  EXPECT_THROW(remove_line(file, 2), std::out_of_range);
  EXPECT_THROW(truncate_at(file, 5), std::out_of_range);
  EXPECT_EQ(line_range("a\nb", 1).text_end, 3u);
}

class DamagedRecord : public ::testing::Test {
 protected:
  DamagedRecord() {
    RecordOptions options;
    options.volume = 2;
    options.channels = 2;
    options.npts = {20};
    record_ = build_record(options);
    file_ = render_text(record_);
    layout_ = layout_of(record_);
  }
  std::string line(std::size_t n) const {
    const LineRange range = line_range(file_, n);
    return file_.substr(range.begin, range.text_end - range.begin);
  }
  Record record_;
  std::string file_;
  Layout layout_;
};

TEST_F(DamagedRecord, WrongCountLandsInTheWordsColumns) {
  set_int_word(file_, layout_, 2, 53, 21);
  const std::string ints = line(layout_.line("ch2.ints", 3));  // words 49 to 64
  EXPECT_EQ(ints.substr(4 * 5, 5), "   21");
  EXPECT_EQ(ints.substr(15 * 5, 5), "   20");  // word 64 untouched
  set_int_word(file_, layout_, 1, 100, -7);
  // The last line of the block holds only words 97 to 100, so word 100 is its fourth field.
  EXPECT_EQ(line(layout_.line("ch1.ints", 6)), "    0    0    0   -7");
}

TEST_F(DamagedRecord, TruncationInsideASectionCutsAfterTheLinesKept) {
  const std::size_t first = layout_.line("ch2.V.data");
  truncate_in(file_, layout_, "ch2.V.data", 1, 15);
  EXPECT_EQ(line(first), std::string(record_.channels[1].section("V").values.run(0, 8)));
  // 15 characters are one and a half values of 10 columns, so the cut falls inside value 9.
  EXPECT_EQ(line(first + 1),
            std::string(record_.channels[1].section("V").values.run(8, 2)).substr(0, 15));
  EXPECT_FALSE(file_.ends_with("\n"));
  std::string file = render_text(record_);
  // The section is a single line; once that is kept there is no line left to cut.
  EXPECT_THROW(truncate_in(file, layout_, "ch1.end", 1), std::out_of_range);
}

TEST_F(DamagedRecord, BadFormatReplacesOnlyTheFormatLine) {
  // Replacing a line keeps the line count, so the file's last line is still at lines - 1.
  const std::size_t lines = layout_.lines;
  replace_line(file_, layout_.line("ch1.V.format"), kBadFormatLines[3]);
  EXPECT_EQ(line(layout_.line("ch1.V.format")), " (8a10)");
  EXPECT_EQ(line(layout_.line("ch1.A.format")), " (8f10.3)");
  EXPECT_EQ(line(lines - 1), "/&");
}

TEST_F(DamagedRecord, GarbageHoldsTheAwkwardBytes) {
  const std::size_t size = file_.size();
  const std::size_t at = line_range(file_, layout_.line("ch1.reals")).begin;
  insert_garbage(file_, at, 300, 9);
  EXPECT_EQ(file_.size(), size + 300);
  const std::string garbage = file_.substr(at, 300);
  for (char c : {'\0', '\r', '\xff', '\x1a'}) {
    EXPECT_NE(garbage.find(c), std::string::npos) << static_cast<int>(c);
  }
  // The same arguments on a fresh copy must give the same bytes, or a failing test could not be
  // repeated.
  std::string again = render_text(record_);
  insert_garbage(again, at, 300, 9);
  EXPECT_EQ(again, file_);
}

}  // namespace
}  // namespace tabulex::fixtures
