// The page's sink keeps only the envelope of a long section; the page drawn from it shows the
// same points and peaks as one drawn from every value.

#include "report/page_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/record_sink.h"
#include "driver/tabulex_main.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "report/peaks.h"
#include "support/console.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

namespace fx = fixtures;

void convert(RecordSink& sink) {
  ScriptedConsole console;
  Run run(console);
  EXPECT_EQ(tabulex_main(run, {"tabulex", "long.v2", "overwrite"}, {}, &sink), 0)
      << console.output();
}

TEST(PageSink, LongSectionsKeepTheirEnvelopeWithTheSamePeaksShortOnesEveryValue) {
  testing::ScratchDir dir;
  fx::RecordOptions options;
  options.volume = 2;
  options.channels = 2;
  options.npts = {3 * static_cast<int>(plot::kEnvelopeFrom), static_cast<int>(plot::kEnvelopeFrom)};
  testing::write_file("long.v2", fx::render_text(fx::build_record(options)));

  model::Record drawn;
  report::PageSink page(drawn);
  convert(page);
  model::Record every;
  RecordSink all(every);
  convert(all);
  ASSERT_EQ(drawn.channels.size(), 2u);
  ASSERT_EQ(every.channels.size(), 2u);
  for (size_t c = 0; c < 2; ++c) {
    ASSERT_EQ(drawn.channels[c].sections.size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
      const model::Section& section = drawn.channels[c].sections[s];
      const model::Section& whole = every.channels[c].sections[s];
      SCOPED_TRACE(std::string(section_text(whole.kind)) + " of channel " + std::to_string(c));
      EXPECT_EQ(section.count, whole.count);
      const plot::Envelope* envelope = report::envelope_of(&page.envelopes(), c, s);
      if (c == 1) {  // short: every value kept, no envelope
        EXPECT_EQ(envelope, nullptr);
        EXPECT_EQ(section.values, whole.values);
        continue;
      }
      ASSERT_NE(envelope, nullptr);
      EXPECT_TRUE(section.values.empty());
      EXPECT_LE(envelope->values.size(), 2 * plot::kEnvelopeStretches);
      EXPECT_EQ(envelope->count, whole.values.size());
      const auto peak = report::peak_of(section, envelope);
      const auto wholePeak = report::peak_of(whole, nullptr);
      ASSERT_TRUE(peak && wholePeak);
      EXPECT_EQ(peak->value, wholePeak->value);
      EXPECT_EQ(peak->at, wholePeak->at);
      // Every envelope point is a value of the section at its own time.
      for (size_t j = 0; j < envelope->values.size(); ++j) {
        const auto i = static_cast<size_t>(std::llround(envelope->times[j] / whole.dt));
        ASSERT_EQ(envelope->values[j], whole.values.at(i)) << "point " << j;
      }
    }
  }
}

}  // namespace
}  // namespace tabulex
