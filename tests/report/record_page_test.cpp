/*
 * Renders hand-built records to HTML and checks the result, both as a string and as a file written
 * by a run. Most tests pass a record through `facts_of`, which writes the page to a scratch folder
 * and has the Python-based checker parse it into `PageFacts`; the tests then compare counts,
 * texts, legends, colours and axis ticks. They stop at a nonzero parse status, since the other
 * facts mean little after that. The fixture skips these tests where Python is absent. The
 * `WriteRecordPage` tests need no parser: they compare file bytes, console output and the `Stop`
 * that a failed write raises.
 */
#include "report/record_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "measures/measures_row.h"
#include "plot/palette.h"
#include "report/channel_figures.h"
#include "report/page_facts.h"
#include "report/page_html.h"
#include "report/record_fixtures.h"
#include "support/console.h"
#include "support/stop.h"
#include "test_support/failing_writes.h"
#include "test_support/model_sections.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex::testing {
namespace {

// The UTF-8 bytes of the no-break space that the page puts between a number and its unit; a plain
// space in an expected text would not match. It is kept apart from the words around it because a
// hex escape takes in every hex digit that follows: in "\xA0at" the `a` would become part of the
// escape.
constexpr const char* kNbsp = "\xC2\xA0";

// The page of `record` as the checker reads it.
PageFacts facts_of(const model::Record& record) {
  // Declared first so that it outlives both the write and the check, which name the file by a
  // relative path.
  ScratchDir dir;
  write_file("page.html", report::record_page_html(record));
  return check_page("page.html");
}

class RecordPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in `SetUp` keeps the test body from running, so a machine without Python reports
    // these tests as skipped, not failed.
    if (!python_available()) GTEST_SKIP() << "python3 is needed to parse the page";
  }
};

TEST_F(RecordPage, Volume2HasTitleTableErrorsAndStackedPanelsWithUnits) {
  // Holds each character that HTML gives a meaning, and a closing tag. Were it put in unescaped,
  // the text would come back cut short or the drawing would end early.
  const std::string station = "Station 8 <North & \"Hill\"> 'B' </svg>";
  // With 2000 samples `burst` sets its peak at sample 2000 / 3 = 666, which at 0.01 s a sample is
  // the 6.66 s expected below. The rest of the burst stays within 0.6 of the peak, so no other
  // sample can be reported.
  model::Record record = v2_record(2, 2000, station);
  record.errors = {"Err: Bad value <1.2.3> & so on", "*Another \"one\""};
  const PageFacts page = facts_of(record);
  ASSERT_EQ(page.status, 0) << page.output;

  EXPECT_EQ(page.count("svg"), 2);
  EXPECT_EQ(page.count("area"), 6);  // acceleration, velocity, displacement per channel
  EXPECT_EQ(page.count("trace"), 6);
  EXPECT_EQ(page.count("tag script"), 0);
  EXPECT_EQ(page.count("tag tr"), 3);  // a heading row and a row per channel
  EXPECT_EQ(page.count("tag li"), 2);
  for (const char* label :
       {"acceleration (cm/s\u00B2)", "velocity (cm/s)", "displacement (cm)", "time (s)"}) {
    EXPECT_TRUE(page.has_svg_text(label)) << label;
  }
  // The record's own texts come through whole, markup and all.
  for (const std::string& text :
       {std::string("quake.v2"), station, std::string("Event 12, band-limited burst"),
        std::string("Magnitude 5.1  depth 7 km"), std::string("Record 77-2  component 090"),
        record.errors[0], record.errors[1]}) {
    EXPECT_TRUE(page.has_html_text(text)) << text;
  }
  // Peak values of what is drawn, with units and where they stand.
  EXPECT_TRUE(page.has_html_text(std::string("acceleration -123.5") + kNbsp + "cm/s\u00B2" + kNbsp +
                                 "at" + kNbsp + "6.66" + kNbsp + "s"))
      << page.output;
  EXPECT_TRUE(page.has_html_text(std::string("displacement 3.5") + kNbsp + "cm" + kNbsp + "at" +
                                 kNbsp + "6.66" + kNbsp + "s"));
}

TEST_F(RecordPage, SpectraOnLogLogAxesOneCurvePerDampingWithALegend) {
  model::Record record;
  record.input = "quake.v3";
  record.volume = 3;
  record.channels = {v3_channel(1)};
  const PageFacts page = facts_of(record);
  ASSERT_EQ(page.status, 0) << page.output;
  EXPECT_EQ(page.count("area"), 2);  // Sa and Sd
  // Two kinds with three dampings each: 2 x 3 curves.
  EXPECT_EQ(page.count("trace"), 6);
  for (const char* text : {"2 %", "5 %", "10 %", "period (s)", "Sa (cm/s\u00B2)", "Sd (cm)", "0.01",
                           "0.1", "1", "10", "100"}) {
    EXPECT_TRUE(page.has_svg_text(text)) << text;
  }
  EXPECT_TRUE(page.has_html_text("Station 12  Test Hill"));
}

// The colour the palette gives a usual damping.
std::string colour_of(double damping) {
  // The match is on exact doubles, so callers must pass the same literal as the palette holds, not
  // a damping they computed; 5 / 100.0 style arithmetic may miss by a bit.
  for (const plot::DampingColour& entry : plot::kDampingColours) {
    if (entry.damping == damping) return std::string(entry.colour);
  }
  return "none";
}

TEST_F(RecordPage, SpectralPeaksAreAtFivePercentAndEachDampingKeepsItsColour) {
  // A volume 3 page at 2, 5 and 10 %, and a computed one at 0, 2, 5, 10 and 20 %.
  model::Record v3;
  v3.input = "quake.v3";
  v3.volume = 3;
  v3.channels = {v3_channel(1)};
  model::Record computed = v2_record(1, 400, "Station 1");
  // `v3_channel` adds Sa before Sd, so the front spectrum is Sa and this page has a single
  // spectrum panel.
  computed.channels[0].spectra = {v3_channel(1).spectra.front()};
  model::Spectrum& sa = computed.channels[0].spectra.front();
  sa.dampings = {0, 0.02, 0.05, 0.1, 0.2};
  // Row i of `values` belongs to `dampings[i]`. The 0 % row therefore goes in at the front and the
  // 20 % row at the end, which leaves the 2, 5 and 10 % curves beside their own dampings. At 5000
  // the 0 % row is far above the others, so a peak taken over all dampings would show.
  sa.values.insert(sa.values.begin(), std::vector<double>(sa.periods.size(), 5000));
  sa.values.push_back(std::vector<double>(sa.periods.size(), 1));
  const std::string at = std::string(kNbsp) + "at" + kNbsp;
  const struct {
    const model::Record* record;
    std::vector<double> dampings;
  } pages[] = {{&v3, {0.02, 0.05, 0.1}}, {&computed, {0, 0.02, 0.05, 0.1, 0.2}}};
  // At 0.04 s the 5 % value is 300 / 1.04 / 1.5 = 192.3 on both pages, so one expected text serves
  // the two.
  for (const auto& p : pages) {
    SCOPED_TRACE(p.record->input);
    const PageFacts page = facts_of(*p.record);
    ASSERT_EQ(page.status, 0) << page.output;
    // Not the 0 % peak of 5000 but the 5 % one, 300 / (1 + T) / (1 + 10 x 5 %) at the shortest
    // period, and it says so.
    EXPECT_TRUE(page.has_html_text("Sa 192.3" + std::string(kNbsp) + "cm/s\u00B2" + at + "0.04" +
                                   kNbsp + "s, 5" + kNbsp + "%"))
        << page.output;
    std::vector<std::string> legend, colours;
    for (double d : p.dampings) {
      legend.push_back(report::damping_name(d) + "=" + colour_of(d));
      colours.push_back(colour_of(d));
    }
    // Legend entries are read from the front, which is the first spectrum panel. The volume 3 page
    // has a second one, for Sd, whose entries follow and are not compared here.
    EXPECT_EQ(std::vector<std::string>(page.legends.begin(), page.legends.begin() + legend.size()),
              legend);
    // Colours are read from the end because the computed page draws its acceleration, velocity and
    // displacement traces before the spectrum.
    EXPECT_EQ(
        std::vector<std::string>(page.traceColours.end() - colours.size(), page.traceColours.end()),
        colours);  // the last panel's curves
    EXPECT_TRUE(page.has_svg_text("damping"));
    // Periods 0.04 to 14.5 s: the axis from 0.04 to 20 s, not 0.01 to 100.
    EXPECT_EQ(page.xTicks.back(), "0.04 0.1 1 10 20");
  }
}

TEST_F(RecordPage, ChannelsOfOneKindShareOneValueScale) {
  model::Record record = v2_record(3, 600, "Station 1");
  // One channel is made ten times smaller in acceleration and another thirty times larger in
  // displacement, so panels scaled each to its own values would end up with different ticks.
  for (double& v : record.channels[1].sections[0].values) v *= 0.1;
  for (double& v : record.channels[2].sections[2].values) v *= 30;
  const PageFacts page = facts_of(record);
  ASSERT_EQ(page.status, 0) << page.output;
  std::map<std::string, std::set<std::string>> scales;  // the y ticks of each kind's panels
  for (const std::string& panel : page.panels) {
    // A panel's text starts with its axis label, up to the colon. The set keeps equal texts once,
    // so a single entry means that the three channels have the same ticks.
    scales[panel.substr(0, panel.find(':'))].insert(panel);
  }
  ASSERT_EQ(scales.size(), 3u);
  for (const auto& [kind, ticks] : scales) EXPECT_EQ(ticks.size(), 1u) << kind;
  EXPECT_TRUE(scales["displacement (cm)"].begin()->ends_with(" 100 150"))  // 30 x 3.5 cm
      << *scales["displacement (cm)"].begin();
  EXPECT_TRUE(page.has_html_text(
      "The plots of one kind share one value scale on this page, so the channels compare at a "
      "glance."));
}

TEST_F(RecordPage, TheMeasuresStandUnderTheChannelTableAChannelAColumn) {
  const model::Record record = v2_record(2, 500, "Station 1");
  report::MeasuresRows rows;
  // One row per channel, in the record's order.
  for (const model::Channel& channel : record.channels) {
    std::optional<std::string> problem;
    rows.push_back(measures_row(channel, problem));
  }
  ScratchDir dir;
  // `facts_of` passes no rows, so the page is written here by hand.
  write_file("page.html", report::record_page_html(record, &rows));
  const PageFacts page = check_page("page.html");
  ASSERT_EQ(page.status, 0) << page.output;
  // Gives the position of the first text equal to `text` as a whole. A text that is absent gets
  // the list's length, so a missing "Measures" or "pga" fails the comparison in which it should
  // come first.
  const auto where = [&](const std::string& text) {
    return std::find(page.htmlTexts.begin(), page.htmlTexts.end(), text) - page.htmlTexts.begin();
  };
  EXPECT_LT(where("Channels"), where("Measures"));
  EXPECT_LT(where("Measures"), where("Channel 001"));
  EXPECT_LT(where("pga"), where("Channel 001"));
  EXPECT_EQ(page.count("tag table"), 2);
  // 123.5 cm/s² as peak_value and as pga, each once per channel; a measure no channel has is
  // left out.
  EXPECT_EQ(std::count(page.htmlTexts.begin(), page.htmlTexts.end(), "123.5"), 2 * 2);
  EXPECT_TRUE(page.has_html_text("cm/s\u00B2"));
  EXPECT_FALSE(page.has_html_text("magnitude"));
  EXPECT_FALSE(facts_of(record).has_html_text("Measures"));  // not asked for
}

TEST_F(RecordPage, FilmPairsAreDrawnAtTheirOwnTimes) {
  model::Record record;
  record.input = "film.v1";
  record.volume = 1;
  model::Channel film;
  film.staChn = 2;
  film.volume = 1;
  film.film = true;
  film.textHeader = {"Uncorrected accelerogram", "", "", "", "", "", "Chn 002 on film",
                     "Units: cm, seconds"};
  // The first list holds the times, unevenly spaced, and the second the readings at those times.
  // There is no sampling interval to derive times from.
  film.pairs = {{0, 0.017, 0.045, 3.2, 23.7}, {-0.006, -0.014, 0.5, -0.2, 0.01}};
  record.channels = {film};
  const PageFacts page = facts_of(record);
  ASSERT_EQ(page.status, 0) << page.output;
  EXPECT_EQ(page.count("trace"), 1);
  EXPECT_TRUE(page.has_svg_text("acceleration (cm/s\u00B2)"));
  // The last pair is at 23.7 s, so the axis ends on the next round tick.
  EXPECT_TRUE(page.has_svg_text("25"));  // the time axis reaches past the last pair
  EXPECT_TRUE(page.has_html_text("Chn 002 on film"));
  EXPECT_TRUE(page.has_html_text("5 pairs"));
}

TEST_F(RecordPage, ChannelsWithoutNumbersStillGiveAWholePage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The two channels are emptied in different ways: the first keeps a section whose values are all
  // NaN, the second has neither sections nor header lines.
  model::Record record = v2_record(2, 10, "Station 1");
  record.channels[0].sections = {
      testing::section_of("A", 0.01, {nan, nan})};  // no field was a number
  record.channels[1].sections.clear();
  record.channels[1].textHeader.clear();
  const PageFacts page = facts_of(record);
  ASSERT_EQ(page.status, 0) << page.output;
  EXPECT_EQ(page.count("trace"), 0);
  EXPECT_TRUE(page.has_svg_text("no values to draw"));
  EXPECT_TRUE(page.has_html_text("No values to draw."));
  EXPECT_TRUE(page.has_html_text("acceleration: no value"));

  // The braces fill the record's fields in declaration order, so a field added or moved in
  // `model::Record` changes what this line means. With no channel there is nothing to draw, but
  // the error must still be shown.
  const PageFacts empty =
      facts_of(model::Record{"odd.v9", "odd", "relmo", -1, {}, {"*No channel"}, {}});
  ASSERT_EQ(empty.status, 0) << empty.output;
  EXPECT_EQ(empty.count("svg"), 0);
  EXPECT_TRUE(empty.has_html_text("*No channel"));
}

// 50 channels of 99,999 values in three sections: every drawing parses and the page stays
// small, because each trace is drawn from two points per pixel column.
TEST_F(RecordPage, LargestVolume2RecordGivesAPageUnder3MB) {
  const model::Record record = v2_record(50, 99999, "Station 8115");
  const std::string html = report::record_page_html(record);
  // 50 x 3 traces share the limit, about 20,000 bytes each, for some 15 million values in all.
  // Writing out each value would go far past it.
  EXPECT_LT(html.size(), 3'000'000u);
  ScratchDir dir;
  write_file("page.html", html);
  const PageFacts page = check_page("page.html");
  // Cut to 2000 characters so that a failure on a page this large does not flood the test log.
  ASSERT_EQ(page.status, 0) << page.output.substr(0, 2000);
  EXPECT_EQ(page.count("trace"), 150);
}

TEST(WriteRecordPage, WritesThroughTheRunsUnitsAndSaysSo) {
  ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run(console);
  const model::Record record = v2_record(1, 100, "Station 1");
  report::write_record_page(run, record, "quake.html");
  // Renders the page a second time for the comparison, so the page must depend on the record
  // alone: a time of day or a random id in it would break this test.
  EXPECT_EQ(read_file("quake.html"), report::record_page_html(record));
  EXPECT_NE(console.output().find("File quake.html written with the record's plots."),
            std::string::npos);
}

TEST(WriteRecordPage, FailuresStopTheRunAndNeverTouchTheInput) {
  const model::Record record = v2_record(1, 100, "Station 1");
  const struct {
    const char* name;
    const char* path;
    bool input;  // the path is the run's input
    bool fault;  // every write fails, as on a full disk
    const char* stop;
    const char* said;
  } cases[] = {
      {"input", "quake.html", true, false,
       "*Opnfil: Output file would replace the input file: quake.html; Stop", ""},
      {"full disk", "quake.html", false, true, "*Page not written: quake.html; Stop",
       "*Error writing file quake.html"},
      {"no folder", "nowhere/quake.html", false, false,
       "*Page not written: nowhere/quake.html; Stop",
       "*Opnfil: Error opening for write: nowhere/quake.html"},
  };
  for (const auto& c : cases) {
    // A fresh folder and run for each case, so that no file, message or setting carries over to
    // the next.
    ScratchDir dir;
    write_file("quake.html", "the user's own file\n");
    ScriptedConsole console;
    tabulex::Run run(console);
    if (c.input) run.protectedInput = c.path;
    // Built in every case but handed to the run only for the full disk, so the other cases write
    // through the run's own files.
    FailingWrites files(c.path);
    if (c.fault) run.files = &files;
    try {
      report::write_record_page(run, record, c.path);
      // Reached only if the write returns normally; without it a case that raised no `Stop` would
      // pass unnoticed.
      ADD_FAILURE() << c.name << ": no stop";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message().value_or(""), c.stop) << c.name;
      EXPECT_EQ(stop.status(), 1);
    }
    // An empty `said` is found at position 0 of whatever was printed, so for the input case this
    // asks nothing: its message is in the `Stop`.
    EXPECT_NE(console.output().find(c.said), std::string::npos) << c.name << console.output();
    // Only here is `quake.html` the run's input, whose old contents must survive the refused
    // write.
    if (c.input) {
      EXPECT_EQ(read_file("quake.html"), "the user's own file\n");
    }
  }
}

}  // namespace
}  // namespace tabulex::testing
