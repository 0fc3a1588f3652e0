/*
 * Calls make_fixture's main function in-process, with string streams in place of standard output
 * and error. Expected files are built from the same options through the record, spectra, render
 * and damage functions, so a mismatch points at how the command line was parsed, applied or
 * written out. That comparison cannot notice a change that reaches both sides at once; the hash
 * pins near the end do that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/cli.h"
#include "fixtures/damage.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "fixtures/spectra_builder.h"

namespace tabulex::fixtures {
namespace {

struct Result {
  int status;
  std::string out, err;
};

Result run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = make_fixture_main(args, out, err);
  return {status, out.str(), err.str()};
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. The
// loop variable must be unsigned, since a negative char would be sign-extended into the upper bits
// and give another hash on machines where char is signed. Empty text returns the starting
// constant.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

TEST(MakeFixture, BadOptionsExitWithOneLine) {
  // The cases run from a missing kind, through options without a value and values that do not
  // parse, to an output folder that does not exist. "(8a10)" is refused as a --format here,
  // although --bad-format writes that same text as deliberate damage.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"v4"},
      {"v1", "--bogus"},
      {"v1", "--channels"},
      {"v1", "--channels", "three"},
      {"v1", "--npts", "10,x"},
      {"v1", "--case", "mixed"},
      {"v1", "v2"},
      {"v1", "--format", "(8a10)"},
      {"v1", "--npts", "5,6"},
      {"v0", "--remove-line", "ch1.nothing"},
      {"v1", "--remove-line", "0"},
      {"v1", "--set-word", "1:53"},
      {"v3", "--blocks", "9"},
      {"v1", "-o", "/nonexistent-dir/x.v1"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Result result = run(args);
    // back() on an empty vector is undefined, so the case without arguments needs a label of its
    // own.
    const std::string shown = args.empty() ? "(none)" : args.back();
    EXPECT_EQ(result.status, 1) << shown;
    EXPECT_TRUE(result.err.starts_with("make_fixture: ")) << result.err;
    // Exactly one LF means the message is one ended line, with no usage text after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST(MakeFixture, HelpListsEveryOption) {
  const Result result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* option : {"--channels",
                             "--stations",
                             "--npts",
                             "--dt",
                             "--format",
                             "--count-word28",
                             "--case",
                             "--seed",
                             "--dampings",
                             "--periods",
                             "--keywords",
                             "--fourier",
                             "--lead-in",
                             "--blocks",
                             "--crlf",
                             "--pad",
                             "-o",
                             "--sections",
                             "--truncate-at",
                             "--truncate-in",
                             "--remove-line",
                             "--duplicate-line",
                             "--replace-line",
                             "--bad-format",
                             "--set-word",
                             "--garbage",
                             "--long-line",
                             "--empty"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

TEST(MakeFixture, StreamedFileIsTheRenderedModel) {
  RecordOptions options;
  options.volume = 2;
  options.channels = 4;
  // Each channel's count and station can be told from its neighbour's, so a list applied in the
  // wrong order shows up in the output.
  options.npts = {30, 29, 31, 30};
  options.stations = {5, 12, 123, 7};
  options.format = "(5e15.7)";
  options.seed = 42;
  const Result result = run({"v2", "--channels", "4", "--npts", "30,29,31,30", "--stations",
                             "5,12,123,7", "--format", "(5e15.7)", "--seed", "42"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, render_text(build_record(options)));

  // Only the options given on the command line are set; the rest stay at the struct's defaults,
  // which the command line must therefore share.
  SpectraOptions spectra;
  spectra.npts = 500;
  spectra.dampings = {0.05};
  spectra.fourier = true;
  const Result v3 = run({"v3", "--npts", "500", "--dampings", "0.05", "--fourier", "--crlf"});
  ASSERT_EQ(v3.status, 0) << v3.err;
  EXPECT_EQ(v3.out, render_text(build_spectra(spectra), {LineEnding::crlf, false}));
}

TEST(MakeFixture, DamageOptionsApplyInOrderToTheRenderedFile) {
  RecordOptions options;
  options.channels = 2;
  options.npts = {12};
  const Record record = build_record(options);
  // Both sides find lines by the undamaged layout, so the order matters: word 33 of channel 2 is
  // set before the removal of "ch1.end" moves that channel up one line. The long line stands ahead
  // of the removed one and keeps its number.
  const Layout layout = layout_of(record);
  std::string expected = render_text(record);
  set_int_word(expected, layout, 2, 33, 13);
  replace_line(expected, layout.line("ch1.A1.format"), " (8a10)");
  remove_line(expected, layout.line("ch1.end"));
  lengthen_line(expected, 2, 500);
  const Result result =
      run({"v1", "--channels", "2", "--npts", "12", "--set-word", "2:33:13", "--bad-format",
           "ch1.A1", "--remove-line", "ch1.end", "--long-line", "3:500"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, expected);

  const Result empty = run({"v1", "--empty"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
}

TEST(MakeFixture, SectionMapCountsLinesFromOne) {
  const Result map = run({"v1film", "--channels", "1", "--npts", "12", "--sections"});
  ASSERT_EQ(map.status, 0);
  // Each row gives a section's first line and its number of lines. Film has no format line, so the
  // pairs start at 1 + 13 + 7 + 7 = 28, and 12 pairs at 5 a line take 3 lines, which puts the end
  // line at 31.
  EXPECT_EQ(map.out,
            "ch1.text 1 13\nch1.ints 14 7\nch1.reals 21 7\nch1.pairs 28 3\nch1.end 31 1\n");
}

TEST(MakeFixture, WritesTheFileNamedByDashO) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "make_fixture_test_output.v0";
  const Result result =
      run({"v0", "--channels", "2", "--npts", "40", "--format", "(10i8)", "-o", path.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // Binary mode keeps line ends as written, so the comparison with the streamed output is exact.
  std::ifstream in(path, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, run({"v0", "--channels", "2", "--npts", "40", "--format", "(10i8)"}).out);
  std::filesystem::remove(path);
}

// Fixtures must come out byte for byte the same on every machine and every run. When the
// generator is changed on purpose, these pins change with it.
TEST(MakeFixture, SameSeedGivesTheSameBytes) {
  const Result v2 = run({"v2", "--channels", "2", "--npts", "500", "--seed", "3"});
  const Result v3 = run({"v3", "--npts", "600", "--seed", "3", "--fourier"});
  EXPECT_EQ(v2.out, run({"v2", "--channels", "2", "--npts", "500", "--seed", "3"}).out);
  // A different seed must change the bytes; otherwise an ignored --seed would pass the check
  // above.
  EXPECT_NE(v2.out, run({"v2", "--channels", "2", "--npts", "500", "--seed", "4"}).out);
  // On a mismatch the actual hash is printed in hexadecimal, the form the pin is written in.
  EXPECT_EQ(fnv1a(v2.out), 0xd5a0b24eed1697f3ULL) << std::hex << fnv1a(v2.out);
  EXPECT_EQ(fnv1a(v3.out), 0x68e3f3cc076ed2b7ULL) << std::hex << fnv1a(v3.out);
}

}  // namespace
}  // namespace tabulex::fixtures
