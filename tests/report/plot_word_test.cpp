// The word `plot` on the command line of the built program: the page beside the other outputs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "report/page_facts.h"
#include "test_support/batch_process.h"
#include "test_support/file_size_limit.h"
#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TABULEX_SOURCE_DIR) / "examples";

TEST(PlotWord, AFinishedConversionWritesStemHtmlBesideTheSameOutputs) {
  ScratchDir plotted;
  fs::copy_file(kExamples / "quake.v2", "quake.v2");
  const BinaryResult result = run_tabulex({"quake.v2", "PLOT", "overwrite"});
  EXPECT_EQ(result.status, 0) << result.output;
  ASSERT_TRUE(fs::exists("quake.html"));
  EXPECT_NE(read_file("tabulex.log").find("File quake.html written with the record's plots."),
            std::string::npos);
  if (python_available()) {
    const PageFacts page = check_page("quake.html");
    ASSERT_EQ(page.status, 0) << page.output;
    EXPECT_EQ(page.count("area"), 9);  // 3 channels of acceleration, velocity, displacement
    EXPECT_EQ(page.count("trace"), 9);
    EXPECT_TRUE(page.has_html_text("Station 8115  Fixture Valley Array, ground level"));
  }
  // Without the word: the same files but the page.
  ScratchDir plain;
  fs::copy_file(kExamples / "quake.v2", "quake.v2");
  EXPECT_EQ(run_tabulex({"quake.v2", "overwrite"}).status, 0);
  EXPECT_FALSE(fs::exists("quake.html"));
  for (const char* file : {"quake.acc", "quake.vel", "quake.dis", "Chn001v2.Hdr"}) {
    EXPECT_EQ(read_file(plain.path() / file), read_file(plotted.path() / file)) << file;
  }
}

TEST(PlotWord, AStoppedRunWritesNoPage) {
  ScratchDir dir;
  write_file("rec.v2", "not a record file\n");
  const BinaryResult result = run_tabulex({"rec.v2", "plot", "overwrite"});
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(fs::exists("rec.html"));
}

TEST(PlotWord, AConversionWithCountedErrorsListsThemOnItsPage) {
  ScratchDir dir;
  // A volume 1 channel after the volume 2 record: "Error: Vol change within file", counted.
  std::string record = read_file(kExamples / "quake.v2");
  const std::string v1 = read_file(kExamples / "quake.v1");
  record += v1.substr(0, v1.find("\n/&") + 4);
  write_file("mix.v2", record);
  const BinaryResult result = run_tabulex({"mix.v2", "plot", "overwrite"});
  EXPECT_EQ(result.status, 1) << result.output;
  ASSERT_TRUE(fs::exists("mix.html"));
  if (python_available()) {
    const PageFacts page = check_page("mix.html");
    ASSERT_EQ(page.status, 0) << page.output;
    EXPECT_EQ(page.count("tag li"), 1);
    EXPECT_TRUE(page.has_html_text("Error: Vol change within file"));
  }
}

TEST(PlotWord, ThePageNeverReplacesTheInput) {
  ScratchDir dir;
  fs::copy_file(kExamples / "quake.v1", "q.html");  // a record whose page would be its own name
  const BinaryResult result = run_tabulex({"q.html", "plot", "overwrite"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("*Page not written: q.html; Stop"), std::string::npos)
      << result.output;
  EXPECT_EQ(read_file("q.html"), read_file(kExamples / "quake.v1"));
}

// Every spectral peak of the channel table says its damping, the one nearest 5 %, also where the
// record's spectra were read, where the grid has no 5 %, and where that damping has no value.
TEST(PlotWord, EverySpectralPeakNamesItsDamping) {
  if (!python_available()) GTEST_SKIP() << "python3 is needed to parse the page";
  const struct {
    std::vector<std::string> fixture;  // empty: the example volume 2 record
    std::vector<std::string> words;
    std::string damping;  // as the peaks end
    std::string shown;    // one peak, whole
  } cases[] = {
      {{"v3"}, {}, ", 5\u00A0%", ""},
      {{"v3", "--blocks", "1"}, {}, ", 5\u00A0%", "Sa: no value, 5\u00A0%"},
      {{}, {"spectra"}, ", 5\u00A0%", ""},
      {{}, {"spectra", "dampings=2,3,10"}, ", 3\u00A0%", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture.empty() ? "v2 " + c.words.back() : c.fixture.back());
    ScratchDir dir;
    const std::string input = c.fixture.empty() ? "quake.v2" : "quake.v3";
    if (c.fixture.empty()) {
      fs::copy_file(kExamples / input, input);
    } else {
      make_record(input, c.fixture);
    }
    std::vector<std::string> args = {input, "plot", "overwrite"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    ASSERT_EQ(run_tabulex(args).status, 0);
    const PageFacts page = check_page("quake.html");
    ASSERT_EQ(page.status, 0) << page.output;
    int peaks = 0;
    for (const std::string& text : page.htmlTexts) {
      for (const char* kind : {"Sd", "Sv", "Sa", "PSV", "PSA"}) {
        const std::string named(kind);
        if (text.starts_with(named + " ") || text.starts_with(named + ":")) {
          ++peaks;
          EXPECT_TRUE(text.ends_with(c.damping)) << text;
        }
      }
    }
    EXPECT_GE(peaks, 12) << page.output;
    if (!c.shown.empty()) {
      EXPECT_TRUE(page.has_html_text(c.shown)) << page.output;
    }
  }
}

// A disk that fills while the page is written: the run ends naming it, and the part written is
// not left behind for a browser to show as the whole record.
TEST(PlotWord, APageCutShortByAFullDiskIsNotLeftBehind) {
  ScratchDir dir;
  fs::copy_file(kExamples / "quake.v2", "quake.v2");
  BinaryResult result;
  {
    // Files of the run may grow to 32 KiB: the column files (21 KiB) fit, the page (42 KiB) not.
    const FileSizeLimit limit(32 * 1024);
    ASSERT_TRUE(limit.set());
    result = run_tabulex({"quake.v2", "plot", "overwrite"});
  }
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(
      result.output.ends_with("*Error writing file quake.html\n*Page not written: "
                              "quake.html; Stop\n"))
      << result.output;
  EXPECT_TRUE(fs::exists("quake.acc"));
  EXPECT_FALSE(fs::exists("quake.html"));
}

}  // namespace
}  // namespace tabulex::testing
