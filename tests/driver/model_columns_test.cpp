#include "driver/model_columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "formats/number_field.h"
#include "formats/value_texts.h"
#include "model/section_texts.h"
#include "staging/decimal_field.h"
#include "staging/time_column.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

// Each field is copied when a loader reads its characters as the value; else the value itself.
TEST(ModelColumns, AValueIsItsFieldWhenTheFieldReadsAsIt) {
  const struct {
    const char* field;  // 10 columns, as a reader keeps it
    double value;
    const char* text;
  } cases[] = {
      {"   -0.0160", -0.016, "-0.0160"},
      {"   1.5E-03", 1.5e-3, "1.5E-03"},
      {"   -.5e+01", -5.0, "-.5e+01"},
      {"   1.5D-03", 1.5e-3, "0.0015"},      // an exponent written with D
      {"    1.5-03", 1.5e-3, "0.0015"},      // an exponent written with a sign alone
      {"   1234567", 12.34567, "12.34567"},  // decimals the format implies
      {"      1234", 1234.0, "1234"},
      {"    1.2.3 ", NAN, "NaN"},
  };
  model::Section section;
  section.textWidth = 10;
  for (const auto& c : cases) {
    section.texts += c.field;
    section.values.push_back(c.value);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(column_value_text(section, i), cases[i].text) << cases[i].field;
  }
  // A row past a shorter channel's end.
  EXPECT_EQ(column_value_text(section, std::size(cases)), "NaN");
}

TEST(ModelColumns, ComputedValuesTakeTheFewestDigitsThatReadBack) {
  model::Section section;
  section.values = {0.1 + 0.2, -1.0 / 3.0, 0.0, 1e-300};
  EXPECT_EQ(column_value_text(section, 0), "0.30000000000000004");
  EXPECT_EQ(column_value_text(section, 1), "-0.3333333333333333");
  EXPECT_EQ(column_value_text(section, 2), "0");
  EXPECT_EQ(column_value_text(section, 3), "1e-300");
}

model::Channel channel_of(int staChn, std::vector<double> values, double dt) {
  model::Channel channel;
  channel.staChn = staChn;
  channel.volume = 2;
  model::Section& section = channel.sections.emplace_back();
  section.dt = dt;
  section.values = std::move(values);
  section.count = section.values.size();
  return channel;
}

// As many rows as the longest channel; the columns right-justified in the widest text's width.
TEST(ModelColumns, ChannelsOfUnequalLengthFillTheirMissingRowsWithNaN) {
  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run(console);
  const std::vector<model::Channel> channels = {channel_of(1, {1.5, -2.25, 3}, 0.01),
                                                channel_of(12, {0.125, NAN}, 0.01)};
  ASSERT_TRUE(write_model_columns(run, "rec", channels, SectionKind::acceleration));
  EXPECT_FALSE(write_model_columns(run, "rec", channels, SectionKind::velocity));
  run.units.close_all();
  EXPECT_EQ(testing::read_file("rec.acc"),
            "    Time     A_ch001    A_ch012\n"
            "   0.000    1.5 0.125\n"
            "   0.010  -2.25   NaN\n"
            "   0.020      3   NaN\n");
}

// A section read as the readers read one, its texts vouched for or not as read_real_number says.
model::Channel read_channel(int staChn, const std::vector<std::string_view>& fields, int implied) {
  model::Channel channel = channel_of(staChn, {}, 0.01);
  model::Section& section = channel.sections.front();
  ValueTexts texts(8, fields.size());
  for (std::string_view field : fields) {
    double value = NAN;
    bool plain = false;
    read_real_number(field, value, implied, plain);
    section.values.push_back(value);
    texts.add(field, plain);
  }
  model::keep_texts(section, texts);
  return channel;
}

// Texts a reader vouches for are copied without a look: the file is the one the look gives.
TEST(ModelColumns, VouchedTextsWriteWhatTheCheckedCopyWrites) {
  const struct {
    std::vector<std::string_view> fields;
    int implied;
    bool plain;
  } cases[] = {
      {{"  -0.0160", "   1.5E-03", "12345.678901", "0"}, 0, true},  // one field widens
      {{"  1.25", "  -.5e+01"}, 3, true},
      {{"  1.25", "   1234"}, 3, false},  // decimals implied
      {{"  1.25", " 1.5D-03"}, 0, false},
  };
  for (const auto& c : cases) {
    const std::vector<model::Channel> ours = {read_channel(1, c.fields, c.implied),
                                              read_channel(2, {"  7.5", "  -8"}, 0)};
    ASSERT_EQ(ours[0].sections[0].plainTexts, c.plain) << c.fields[1];
    std::vector<model::Channel> checked = ours;
    for (model::Channel& channel : checked) channel.sections[0].plainTexts = false;
    testing::ScratchDir dir;
    ScriptedConsole console;
    tabulex::Run run(console);
    ASSERT_TRUE(write_model_columns(run, "ours", ours, SectionKind::acceleration));
    ASSERT_TRUE(write_model_columns(run, "checked", checked, SectionKind::acceleration));
    run.units.close_all();
    EXPECT_EQ(testing::read_file("ours.acc"), testing::read_file("checked.acc")) << c.fields[1];
  }
}

// Each time is the single-precision multiple of the interval to 3 decimals, as the program's
// own column files have it, across whole seconds and past the 8 columns' largest time.
TEST(ModelColumns, TimesAreThoseOfTheOwnColumnFiles) {
  const struct {
    double dt;
    size_t rows;
  } cases[] = {{0.005, 30000}, {0.01, 20000}, {0.02, 1000}, {0.001, 3000},
               {0.125, 1000},  {3.333, 3100}, {0.1, 100100}};
  for (const auto& c : cases) {
    testing::ScratchDir dir;
    ScriptedConsole console;
    tabulex::Run run(console);
    const std::vector<model::Channel> channels = {
        channel_of(1, std::vector<double>(c.rows, 0.5), c.dt)};
    ASSERT_TRUE(write_model_columns(run, "rec", channels, SectionKind::acceleration));
    run.units.close_all();
    std::istringstream lines(testing::read_file("rec.acc"));
    std::string line;
    std::getline(lines, line);
    size_t r = 0;
    for (; std::getline(lines, line); ++r) {
      char time[kTimeWidth];
      put_decimal_field<kTimeWidth>(static_cast<float>(r) * static_cast<float>(c.dt), time);
      ASSERT_EQ(line.substr(0, kTimeWidth), std::string(time, kTimeWidth))
          << "dt " << c.dt << ", row " << r;
    }
    EXPECT_EQ(r, c.rows);
  }
}

TEST(ModelColumns, ChannelsOfUnequalIntervalsEndTheRun) {
  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run(console);
  const std::vector<model::Channel> channels = {channel_of(1, {1, 2}, 0.01),
                                                channel_of(2, {1, 2}, 0.02)};
  EXPECT_THROW(write_model_columns(run, "rec", channels, SectionKind::acceleration), Stop);
}

}  // namespace
}  // namespace tabulex
