/*
 * Builds a batch index from three made-up entries, writes it to a scratch folder and reads it back
 * through the page checker. The names hold characters that mean something in HTML or in a link, so
 * both kinds of escaping are exercised.
 */
#include "report/batch_index.h"

#include <gtest/gtest.h>

#include "report/page_facts.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

using report::batch_index_html;
using report::IndexEntry;

TEST(BatchIndex, ARowPerRecordWithEscapedTextsAndWorkingRelativeLinks) {
  if (!python_available()) GTEST_SKIP() << "python3 is needed to parse the page";
  const std::vector<IndexEntry> entries = {
      {"quake.v2", "quake", "converted", "quake/quake.html"},
      {"a&b <1>.v2", "a&b <1>", "2 errors: \"Err: Bad header\"", "a&b <1>/a&b <1>.html"},
      {"odd#?.v1", "odd#?", "stopped: Input file couldnt be opened", ""},
  };
  ScratchDir dir;
  write_file("index.html", batch_index_html(entries));
  const PageFacts page = check_page("index.html");
  ASSERT_EQ(page.status, 0) << page.output;
  // One row more than there are entries.
  EXPECT_EQ(page.count("tag tr"), 4);
  for (const IndexEntry& e : entries) {
    // The checker reports texts as a parser decodes them, so the raw strings have to match again.
    EXPECT_TRUE(page.has_html_text(e.input)) << e.input;
    EXPECT_TRUE(page.has_html_text(e.status)) << e.status;
  }
  // Compares number and order too. Each name is percent-encoded while the slash between folder and
  // page stays; a bare # would start a fragment and a bare ? a query. The stopped record has only
  // its folder link.
  EXPECT_EQ(page.hrefs,
            (std::vector<std::string>{"quake", "quake/quake.html", "a%26b%20%3C1%3E",
                                      "a%26b%20%3C1%3E/a%26b%20%3C1%3E.html", "odd%23%3F"}));
}

}  // namespace
}  // namespace tabulex::testing
