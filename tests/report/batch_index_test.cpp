/*
 * Builds batch index pages from hand-made entries and checks them as an HTML parser reads them,
 * not as raw markup. Each page is written into a scratch directory and read back through
 * check_page, whose lists of texts and links keep the order in which the checker prints them. The
 * first test relies on that for links, the second for the order of rows. Without python3 both are
 * skipped.
 */
#include "report/batch_index.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "report/page_facts.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

using report::batch_index_html;
using report::IndexEntry;
using Attention = IndexEntry::Attention;

// Sets only these four texts; message, attention, station and peak fields keep their defaults
// until a test fills them in.
IndexEntry entry(const std::string& input, const std::string& folder, const std::string& status,
                 const std::string& page) {
  IndexEntry e;
  e.input = input;
  e.folder = folder;
  e.status = status;
  e.page = page;
  return e;
}

TEST(BatchIndex, ARowPerRecordWithEscapedTextsAndWorkingRelativeLinks) {
  if (!python_available()) GTEST_SKIP() << "python3 is needed to parse the page";
  const std::vector<IndexEntry> entries = {
      entry("quake.v2", "quake", "converted", "quake/quake.html"),
      entry("a&b <1>.v2", "a&b <1>", "2 errors: \"Err: Bad header\"", "a&b <1>/a&b <1>.html"),
      entry("odd#?.v1", "odd#?", "stopped: Input file couldnt be opened", ""),
  };
  ScratchDir dir;
  write_file("index.html", batch_index_html(entries));
  const PageFacts page = check_page("index.html");
  ASSERT_EQ(page.status, 0) << page.output;
  // Three records, plus one row that belongs to none of them.
  EXPECT_EQ(page.count("tag tr"), 4);
  for (const IndexEntry& e : entries) {
    EXPECT_TRUE(page.has_html_text(e.input)) << e.input;
    EXPECT_TRUE(page.has_html_text(e.status)) << e.status;
  }
  // Two links for each record with a page, folder first, and only the folder for the one without:
  // 2 + 2 + 1. The slash between folder and page stays, while # and ? must be encoded, or a
  // browser would cut the path there.
  EXPECT_EQ(page.hrefs,
            (std::vector<std::string>{"quake", "quake/quake.html", "a%26b%20%3C1%3E",
                                      "a%26b%20%3C1%3E/a%26b%20%3C1%3E.html", "odd%23%3F"}));
}

TEST(BatchIndex, CountsFirstThenFailedRecordsWithTheirMessagesThenTheRest) {
  if (!python_available()) GTEST_SKIP() << "python3 is needed to parse the page";
  std::vector<IndexEntry> entries = {
      entry("a.v2", "a", "converted", "a/a.html"), entry("b.v2", "b", "errors", "b/b.html"),
      entry("c.v2", "c", "failed", ""), entry("d.v2", "d", "unchanged", "d/d.html"),
      entry("e.v2", "e", "failed", "")};
  entries[0].station = "Station 8115  Fixture Valley Array";
  entries[0].channels = "3";
  entries[0].stationChannels = "1 2 3";
  entries[0].pgaMax = "356.133";
  entries[0].pgaChannel = "1";
  entries[1].message = "Err: Bad header <2>";
  entries[1].attention = Attention::errors;
  // The run of spaces has to survive into the page, as texts are compared exactly.
  entries[2].message = "*Rd err, line=   7";
  entries[4].message = "*Input file is empty";
  entries[2].attention = entries[4].attention = Attention::failed;
  ScratchDir dir;
  write_file("index.html", batch_index_html(entries, {{"converted", 1}, {"failed", 2}}));
  const PageFacts page = check_page("index.html");
  ASSERT_EQ(page.status, 0) << page.output;
  // Position of the first text equal to the whole string. A missing text fails the test but still
  // returns the list's size, so the later checks run on.
  const auto where = [&](const std::string& text) {
    const auto at = std::find(page.htmlTexts.begin(), page.htmlTexts.end(), text);
    EXPECT_NE(at, page.htmlTexts.end()) << text << "\n" << page.output;
    return at - page.htmlTexts.begin();
  };
  // The counts, then c and e (failed, with their messages), b (errors), then a and d.
  std::vector<long> order;
  for (const char* text : {"converted: 1", "failed: 2", "c.v2", "*Rd err, line=   7", "e.v2",
                           "*Input file is empty", "b.v2", "Err: Bad header <2>", "a.v2", "d.v2"}) {
    order.push_back(where(text));
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << page.output;
  EXPECT_LT(where("Station 8115  Fixture Valley Array"), where("d.v2"));
  EXPECT_LT(where("3 (1 2 3)"), where("d.v2"));
  // No-break spaces hold number, unit and channel together; ordinary spaces would not match.
  EXPECT_TRUE(page.has_html_text("356.133\u00A0cm/s\u00B2 chn\u00A01"));
  EXPECT_TRUE(page.has_html_text("Largest PGA"));
  // Without measures, no column for them.
  write_file("index.html", batch_index_html({entry("a.v2", "a", "converted", "")}));
  EXPECT_FALSE(check_page("index.html").has_html_text("Largest PGA"));
}

}  // namespace
}  // namespace tabulex::testing
