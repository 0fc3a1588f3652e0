/*
 * Checks where the sections of generated spectra records fall and how a damped oscillator responds
 * to ground motion. The layout tests fill SpectraOptions, build a record and compare it with the
 * lines and counts that layout_of reports, so expected positions are sums of section lengths. A
 * channel runs through headers, dampings, periods, lead-in lines, an optional Fourier section,
 * damping blocks and an end marker. The oscillator tests pass a Motion to respond and compare the
 * peaks with a closed form, a limit or a finer sampling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/motion.h"
#include "fixtures/render.h"
#include "fixtures/spectra_builder.h"

namespace tabulex::fixtures {
namespace {

SpectraOptions small_spectra() {
  SpectraOptions options;
  options.npts = 800;
  options.dt = 0.01;
  return options;
}

TEST(SpectraLayout, ChannelBlockHoldsItsSectionsInOrder) {
  SpectraOptions options = small_spectra();
  options.dampings = {0.0, 0.02, 0.05, 0.1, 0.2};
  options.periods = 91;
  const SpectraRecord record = build_spectra(options);
  const Layout layout = layout_of(record);
  ASSERT_EQ(record.channels.size(), 3u);
  // The 30 is the length of the header text, checked below; the dampings start after 7 + 13
  // further header lines.
  EXPECT_EQ(layout.line("ch1.dampings"), 30u + 7 + 13);
  EXPECT_EQ(layout.find("ch1.dampings").count, 1u);
  EXPECT_EQ(layout.find("ch1.periods").count, 12u);  // (91 + 7) / 8
  EXPECT_EQ(layout.find("ch1.lead_in").count, 5u);   // no Fourier section
  EXPECT_THROW(layout.find("ch1.fourier"), std::out_of_range);
  // The first block follows the 12 period lines and the 5 lead-in lines directly.
  EXPECT_EQ(layout.line("ch1.damp1"), layout.line("ch1.periods") + 12 + 5);
  for (const char* name : {"Sd", "Sv", "Sa", "PSV"}) {
    EXPECT_EQ(layout.find(std::string("ch3.damp5.") + name).count, 13u) << name;
  }
  // Each block: its damping line and four sections of 13 lines; then the marker.
  EXPECT_EQ(layout.line("ch1.end"), layout.line("ch1.damp1") + 5 * (1 + 4 * 13));
  EXPECT_EQ(layout.line("ch2.text"), layout.line("ch1.end") + 1);
  const SpectraChannel& channel = record.channels[1];
  // Words 68 and 69 hold the numbers of periods and dampings, so they must agree with the lists.
  EXPECT_EQ(channel.headers.word(68), 91);
  EXPECT_EQ(channel.headers.word(69), 5);
  EXPECT_EQ(channel.periods.size(), 91u);
  EXPECT_EQ(channel.periods.at(0), "     0.040");
  EXPECT_EQ(channel.dampings.at(2), "     0.050");
  EXPECT_EQ(channel.end_line, "/&");
  EXPECT_EQ(channel.headers.text.size(), 30u);
  EXPECT_TRUE(channel.headers.text[0].starts_with("Response "));
  for (const DampingBlock& block : channel.blocks) {
    for (const SpectrumSection& section : block.sections) {
      // At eight values per line, 100 values fill (100 + 7) / 8 = 13 lines, the section length
      // used above.
      EXPECT_EQ(section.values.size(), 100u);  // whatever nPrds says
    }
  }
}

TEST(SpectraLayout, KeywordsOfTheDampingLineChooseTheSections) {
  using K = SpectrumKind;
  struct Case {
    const char* keywords;
    std::vector<K> kinds;
  };
  // Keywords match as whole words in either case, so "Sd2" and "Sv-x" select nothing and "ttSd"
  // does not also count as "Sd". The kinds come out in a fixed order rather than in that of the
  // text: "ttsd sd" gives sd first.
  const Case cases[] = {
      {"Sd, Sv, Sa, PSSV", {K::sd, K::sv, K::sa, K::psv}},
      {"sd sv sa pseudo-velocity", {K::sd, K::sv, K::sa, K::psv}},
      {"ttSd", {K::tt_sd}},
      {"damping: sd; SA", {K::sd, K::sa}},
      {"ttsd sd", {K::sd, K::tt_sd}},
      {"Sd2 Sv-x", {}},
      {"SD, SV, SA, PSSV, ttSd, ttSv, ttSa",
       {K::sd, K::sv, K::sa, K::psv, K::tt_sd, K::tt_sv, K::tt_sa}},
  };
  for (const Case& c : cases) {
    SpectraOptions options = small_spectra();
    options.keywords = c.keywords;
    options.periods = 10;
    const SpectraChannel channel = build_spectra_channel(options, 0);
    // Neither dampings nor blocks is set here, so the three blocks come from the default options.
    ASSERT_EQ(channel.blocks.size(), 3u);
    for (const DampingBlock& block : channel.blocks) {
      std::vector<K> kinds;
      for (const SpectrumSection& section : block.sections) kinds.push_back(section.kind);
      EXPECT_EQ(kinds, c.kinds) << c.keywords;
      EXPECT_NE(block.damping_line.find(c.keywords), std::string::npos);
    }
  }
}

TEST(SpectraLayout, FourierSectionFollowsTheLeadInLineThatNamesIt) {
  SpectraOptions options = small_spectra();
  options.fourier = true;
  options.lead_in = 3;
  const SpectraRecord record = build_spectra(options);
  const Layout layout = layout_of(record);
  const SpectraChannel& channel = record.channels[0];
  ASSERT_EQ(channel.lead_in.size(), 3u);
  EXPECT_TRUE(has_word(channel.lead_in[2], "fourier"));
  // Leaving out the first letter catches both "Fourier" and "fourier"; an earlier mention would
  // announce the section too soon.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(channel.lead_in[i].find("ourier"), std::string::npos);
  EXPECT_EQ(layout.find("ch1.fourier").count, 13u);
  // Index 2 is the last lead-in line: one step past it plus 13 Fourier lines gives 14.
  EXPECT_EQ(layout.line("ch1.damp1"), layout.line("ch1.lead_in", 2) + 14);
}

TEST(SpectraLayout, FewerBlocksThanDampingsEndWithADampingLineHoldingTheMarker) {
  SpectraOptions options = small_spectra();
  options.dampings = {0.02, 0.05, 0.1};
  options.blocks = 1;
  const SpectraRecord record = build_spectra(options);
  const Layout layout = layout_of(record);
  const SpectraChannel& channel = record.channels[0];
  // The header still announces three dampings although one block is written, so a reader can't
  // rely on this word to count blocks.
  EXPECT_EQ(channel.headers.word(69), 3);
  EXPECT_EQ(channel.blocks.size(), 1u);
  EXPECT_NE(channel.end_line.find("/&"), std::string::npos);
  // Other text precedes the marker on this line, so looking only at the start of the line would
  // miss the end of the channel.
  EXPECT_FALSE(channel.end_line.starts_with("/&"));
  EXPECT_EQ(layout.line("ch1.end"), layout.line("ch1.damp1") + 1 + 4 * 13);
  EXPECT_EQ(layout.line("ch2.text"), layout.line("ch1.end") + 1);
}

TEST(SpectraLayout, EmptyListsStillTakeOneLine) {
  SpectraOptions options = small_spectra();
  options.dampings = {};
  options.periods = 0;
  const SpectraRecord record = build_spectra(options);
  const Layout layout = layout_of(record);
  EXPECT_EQ(layout.find("ch1.dampings").count, 1u);
  EXPECT_EQ(layout.find("ch1.periods").count, 1u);
  EXPECT_TRUE(record.channels[0].blocks.empty());
  // Without blocks, the end marker comes straight after the five default lead-in lines.
  EXPECT_EQ(layout.line("ch1.end"), layout.line("ch1.lead_in") + 5);
}

TEST(Spectra, OscillatorMatchesTheUndampedStepResponse) {
  // A ground acceleration step g0 drives an undamped oscillator to 2 g0 / w^2 at most.
  Motion step;
  step.dt = 0.001;
  // 2000 steps of 0.001 s cover four periods of 0.5 s, so the first peak at 0.25 s lies well
  // inside the record.
  step.acc.assign(2000, 100.0);
  const Response r = respond(step, 0.5, 0);
  const double w = 2 * kPi / 0.5;
  EXPECT_NEAR(r.sd, 2 * 100 / (w * w), 0.001 * r.sd);
  EXPECT_NEAR(r.t_sd, 0.25, 0.002);  // half a period
  EXPECT_DOUBLE_EQ(r.psv(), w * r.sd);
}

TEST(Spectra, ShortPeriodAccelerationApproachesThePeakGroundAcceleration) {
  const Motion motion = synthetic_motion(2000, 0.005, 7);
  double pga = 0;
  for (double a : motion.acc) pga = std::max(pga, std::fabs(a));
  EXPECT_GE(pga, 50);
  EXPECT_LE(pga, 400);
  // At a period of 0.01 s the oscillator is almost rigid and moves with the ground, so its peak
  // acceleration must lie within 5 % of the ground's.
  EXPECT_NEAR(respond(motion, 0.01, 0.05).sa, pga, 0.05 * pga);
  // A long-period oscillator barely moves relative to the ground's own displacement peak.
  double pgd = 0;
  for (double d : motion.dis) pgd = std::max(pgd, std::fabs(d));
  EXPECT_LT(respond(motion, 0.04, 0.05).sd, 0.1 * pgd);
}

TEST(Spectra, CoarselySampledRecordDrivesTheOscillatorLikeItsInterpolation) {
  // The oscillator must not feel the sampling interval: at one step per sample of 0.02 s it
  // missed the resonant peak at 0.2 s by 5 % and inflated the acceleration at 0.04 s by 15 %.
  const Motion coarse = synthetic_motion(500, 0.02, 6);
  constexpr int kSplit = 16;
  Motion fine;
  fine.dt = coarse.dt / kSplit;
  // Writing i + 1 < size() keeps i + 1 a valid index and avoids the unsigned wrap of size() - 1 on
  // an empty record.
  for (std::size_t i = 0; i + 1 < coarse.acc.size(); ++i) {
    for (int k = 0; k < kSplit; ++k) {
      // The product with k is taken before the division, so the arithmetic stays in double; k /
      // kSplit alone would be integer division and give 0.
      fine.acc.push_back(coarse.acc[i] + (coarse.acc[i + 1] - coarse.acc[i]) * k / kSplit);
    }
  }
  // The loop stops short of the last sample, so it is added here: 499 * 16 + 1 = 7985 values.
  fine.acc.push_back(coarse.acc.back());
  for (double period : {0.04, 0.1, 0.2, 0.5, 1.0, 4.0}) {
    const Response c = respond(coarse, period, 0.05);
    const Response f = respond(fine, period, 0.05);
    EXPECT_NEAR(c.sd, f.sd, 0.005 * f.sd) << period;
    EXPECT_NEAR(c.sa, f.sa, 0.005 * f.sa) << period;
  }
}

}  // namespace
}  // namespace tabulex::fixtures
