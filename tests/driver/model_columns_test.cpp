#include "driver/model_columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
