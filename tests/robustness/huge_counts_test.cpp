// Counts in the headers far larger than the data present: a section that claims 99,999 values
// with three data lines ends with the layout's message, at once, and the memory the run takes
// does not grow with the count it was promised.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "fixtures/damage.h"
#include "robustness/robustness_fixtures.h"
#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

constexpr const char* kInputName = "abc.dat";
// The largest count an integer header field of 5 columns holds.
constexpr int kHugeCount = 99999;
// A few more than the file holds: the same failure, with the memory of a small count.
constexpr int kSmallOverCount = 40;
// Headroom for the run's own noise; a buffer per promised value would need far more.
constexpr long kMemoryNoiseKb = 1024;
constexpr auto kQuick = std::chrono::seconds(3);

struct HugeCount {
  std::string kind;
  int word;  // the integer header word of channel 1 that holds the count
  std::string message;
};

struct Outcome {
  BinaryResult result;
  std::chrono::steady_clock::duration took;
};

Outcome run_with_count(const HugeCount& huge, int count) {
  const RecordFixture fixture = record_fixture(huge.kind);
  std::string text = fixture.text;
  fixtures::set_int_word(text, fixture.layout, 1, huge.word, count);
  ScratchDir dir;
  write_file(kInputName, text);
  const auto start = std::chrono::steady_clock::now();
  BinaryResult result = run_tabulex({kInputName, "overwrite"});
  return {result, std::chrono::steady_clock::now() - start};
}

void PrintTo(const HugeCount& huge, std::ostream* out) {
  *out << huge.kind << " word " << huge.word;
}

class HugeCounts : public ::testing::TestWithParam<HugeCount> {};

TEST_P(HugeCounts, EndWithTheLayoutsMessageQuicklyAndInSmallMemory) {
  const HugeCount& huge = GetParam();
  const Outcome small = run_with_count(huge, kSmallOverCount);
  const Outcome large = run_with_count(huge, kHugeCount);
  EXPECT_EQ(large.result.status, 1) << large.result.output;
  EXPECT_NE(large.result.output.find(huge.message), std::string::npos) << large.result.output;
  EXPECT_LT(large.took, kQuick);
  EXPECT_LT(large.result.peak_rss_kb, small.result.peak_rss_kb + kMemoryNoiseKb)
      << "a count of " << kHugeCount << " took " << large.result.peak_rss_kb << " kB, one of "
      << kSmallOverCount << " took " << small.result.peak_rss_kb << " kB";
}

INSTANTIATE_TEST_SUITE_P(
    EverySection, HugeCounts,
    ::testing::Values(HugeCount{"v0", 28, "Rd err, line="}, HugeCount{"v1", 33, "Rd err, line="},
                      HugeCount{"v1film", 33, "*Err reading digitized pairs"},
                      HugeCount{"v2", 53, "Rd err, line="}, HugeCount{"v2", 64, "Rd err, line="},
                      HugeCount{"v2film", 66, "Rd err, line="},
                      HugeCount{"v3", 68, "*Too many periods in v3file: 99999 (at most 100); Stop"},
                      HugeCount{"v3", 69,
                                "*Too many dampings in v3file: 99999 (at most 5); Stop"}));

// A format line of four-digit count and width, " (9999f9999)", made each data line stage 10^8
// characters: a file of a few lines ran for minutes and filled the disk with its temporary file.
// Widths above 99 are refused; a large count alone stages no more than the section's values.
TEST(HugeDescriptors, FourDigitCountAndWidthStagedAHundredMillionCharactersPerLine) {
  const RecordFixture fixture = record_fixture("v1");
  const std::pair<const char*, const char*> cases[] = {{" (9999f9999)", "Bad format width"},
                                                       {" (8f9999.3)", "Bad format width"},
                                                       {" (9999f10.3)", "*Terminating*"}};
  for (const auto& [descriptor, message] : cases) {
    SCOPED_TRACE(descriptor);
    std::string text = fixture.text;
    fixtures::set_int_word(text, fixture.layout, 1, 33, kHugeCount);
    fixtures::replace_line(text, fixture.layout.line("ch1.A1.format"), descriptor);
    ScratchDir dir;
    write_file(kInputName, text);
    const auto start = std::chrono::steady_clock::now();
    const BinaryResult result = run_tabulex({kInputName, "overwrite"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, kQuick);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(message), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace tabulex::testing
