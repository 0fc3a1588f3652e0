// The word `plot` alone keeps only the envelope of a long section; the page it draws from it
// shows the same points and peaks as one drawn from every value.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "record/value_gatherer.h"
#include "report/peaks.h"
#include "support/console.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

namespace fx = fixtures;

RecordData converted(const std::vector<std::string>& words) {
  std::vector<std::string> args = {"tabulex", "long.v2"};
  args.insert(args.end(), words.begin(), words.end());
  args.push_back("overwrite");
  RecordData record;
  ScriptedConsole console;
  EXPECT_EQ(single_file_main(console, args, &record), 0) << console.output();
  return record;
}

TEST(PlotEnvelope, TheWordAloneDrawsLongSectionsFromTheirEnvelopeWithTheSamePeaks) {
  testing::ScratchDir dir;
  fx::RecordOptions options;
  options.volume = 2;
  options.channels = 2;
  options.npts = {3 * static_cast<int>(kEnvelopeFrom)};
  testing::write_file("long.v2", fx::render_text(fx::build_record(options)));

  const RecordData drawn = converted({"plot"});
  const RecordData every = converted({"plot", "measures"});
  ASSERT_EQ(drawn.channels.size(), 2u);
  ASSERT_EQ(every.channels.size(), 2u);
  for (size_t c = 0; c < 2; ++c) {
    ASSERT_EQ(drawn.channels[c].sections.size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
      const SectionValues& envelope = drawn.channels[c].sections[s];
      const SectionValues& whole = every.channels[c].sections[s];
      SCOPED_TRACE(whole.avd);
      EXPECT_TRUE(envelope.enveloped);
      EXPECT_FALSE(whole.enveloped);
      EXPECT_LE(envelope.values.size(), 2 * kEnvelopeStretches);
      EXPECT_EQ(envelope.points(), whole.points());
      const auto peak = report::peak_of(envelope);
      const auto wholePeak = report::peak_of(whole);
      ASSERT_TRUE(peak && wholePeak);
      EXPECT_EQ(peak->value, wholePeak->value);
      EXPECT_EQ(peak->at, wholePeak->at);
      // Every envelope point is a value of the section at its own time.
      for (size_t j = 0; j < envelope.values.size(); ++j) {
        const auto i = static_cast<size_t>(std::llround(envelope.times[j] / whole.dt));
        ASSERT_EQ(envelope.values[j], whole.values.at(i)) << "point " << j;
      }
    }
  }
}

}  // namespace
}  // namespace tabulex
