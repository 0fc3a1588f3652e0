/*
 * Checks the Fourier spectrum CSV by building records in memory, writing them with write_fas_csv
 * and looking at the name, text and error that come back. The accepted record's text is parsed
 * again and compared with amplitude_spectrum run directly on the same samples, so the numbers are
 * tested through the writer and its formatting together. Refused records must give an empty text
 * and a one-line message instead.
 */
#include "fourier/fas_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fourier/amplitude_spectrum.h"
#include "test_support/csv_reader.h"

namespace tabulex::fourier {
namespace {

// The count is taken before the values are moved into the section; after the move the vector's
// size could no longer be relied on.
model::Channel channel(int staChn, SectionKind kind, std::vector<double> values, double dt) {
  model::Channel c;
  c.staChn = staChn;
  model::Section s;
  s.kind = kind;
  s.dt = dt;
  s.count = values.size();
  s.values = std::move(values);
  c.sections.push_back(std::move(s));
  return c;
}

std::vector<double> wave(size_t n, double dt, double f) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = std::sin(2 * std::numbers::pi * f * double(i) * dt);
  return x;
}

TEST(FasFile, OneFrequencyColumnAndTwoColumnsPerAccelerationChannel) {
  model::Record record;
  record.input = "quake.v2";
  record.stem = "quake";
  record.channels.push_back(channel(1, SectionKind::acceleration, wave(500, 0.02, 1), 0.02));
  record.channels.push_back(channel(2, SectionKind::velocity, wave(500, 0.02, 1), 0.02));
  record.channels.push_back(channel(12, SectionKind::acceleration, wave(300, 0.02, 3), 0.02));
  const CsvText csv = write_fas_csv(record);
  ASSERT_EQ(csv.error, "");
  EXPECT_EQ(csv.name, "quake.fas.csv");
  // The file is read as RFC 4180 CSV, by a reader of the tests' own.
  const testing::CsvTable rows = testing::parse_csv(csv.text);
  ASSERT_EQ(rows.front(), (std::vector<std::string>{"frequency", "A_ch001", "A_ch001_smoothed",
                                                    "A_ch012", "A_ch012_smoothed"}));
  // channels[2] is station channel 12, whose columns are 3 and 4. It has 300 samples against the
  // 500 of channel 1, yet its frequencies must match the file's single frequency column row for
  // row.
  const AmplitudeSpectrum second = amplitude_spectrum(record.channels[2].sections[0].values, 0.02);
  ASSERT_EQ(rows.size(), second.frequencies.size() + 1);
  for (size_t i = 0; i < second.frequencies.size(); ++i) {
    ASSERT_EQ(rows[i + 1].size(), size_t(5));
    EXPECT_NEAR(std::stod(rows[i + 1][0]), second.frequencies[i], 1e-6 * second.frequencies[i]);
    EXPECT_NEAR(std::stod(rows[i + 1][3]), second.amplitudes[i], 1e-6 * second.amplitudes[i]);
    EXPECT_NEAR(std::stod(rows[i + 1][4]), second.smoothed[i], 1e-6 * second.smoothed[i]);
  }
}

TEST(FasFile, RefusesWhatHasNoSpectrumWithOneLine) {
  const double nan = std::nan("");
  struct Case {
    std::vector<model::Channel> channels;
    std::string why;
  };
  // The message counts values from 1, so the NaN at index 1 is value 2. The interval of 10 s puts
  // the Nyquist frequency at 1 / (2 * 10) = 0.05 Hz.
  const std::vector<Case> cases = {
      {{channel(1, SectionKind::raw, {1, 2}, 0.01)}, "no acceleration"},
      {{channel(1, SectionKind::acceleration, {1, nan}, 0.01)}, "channel 1: value 2 is no number"},
      {{channel(1, SectionKind::acceleration, {1, 2}, 0)}, "not positive"},
      {{channel(1, SectionKind::acceleration, {1, 2}, 0.01),
        channel(2, SectionKind::acceleration, {1, 2}, 0.02)},
       "different intervals"},
      {{channel(1, SectionKind::acceleration, {1, 2}, 10)}, "Nyquist"},
  };
  for (const Case& c : cases) {
    model::Record record;
    record.input = "in.v2";
    record.stem = "in";
    record.channels = c.channels;
    const CsvText csv = write_fas_csv(record);
    EXPECT_EQ(csv.text, "");
    // rfind with position 0 can match only at the very start, so the message must begin with this
    // text.
    EXPECT_EQ(csv.error.rfind("*No Fourier spectra of in.v2: ", 0), size_t(0)) << csv.error;
    EXPECT_NE(csv.error.find(c.why), std::string::npos) << csv.error;
    EXPECT_EQ(csv.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace tabulex::fourier
