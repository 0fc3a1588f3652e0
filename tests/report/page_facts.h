#pragma once

// What tests/report/page_check.py reads from a written page: every drawing parsed as XML, the
// page's elements and texts as an HTML parser sees them.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tabulex::testing {

struct PageFacts {
  int status = -1;     // the checker's exit status: 0 when every drawing parsed and tags nest
  std::string output;  // everything it printed, for failure messages
  std::map<std::string, int> counts;  // "svg", "area", "trace", "tag table", ...
  std::vector<std::string> svgTexts, htmlTexts, hrefs;
  // "LABEL: TICK TICK ..." per plot area; "TICK TICK ..." per drawing's x axis; "NAME=COLOUR"
  // per legend entry; each trace's colour.
  std::vector<std::string> panels, xTicks, legends, traceColours;

  // A key that was never reported counts as 0, so a test can ask for the absence of an element.
  int count(const std::string& key) const {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
  }
  // Matches a whole text, not a part of one.
  static bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  bool has_svg_text(const std::string& text) const { return has(svgTexts, text); }
  bool has_html_text(const std::string& text) const { return has(htmlTexts, text); }
};

// Starts the interpreter and discards what it prints; only exit status 0 counts as available.
inline bool python_available() {
  return std::system((std::string("'") + TABULEX_PYTHON + "' -c '' >/dev/null 2>&1").c_str()) == 0;
}

inline PageFacts check_page(const std::filesystem::path& page) {
  PageFacts facts;
  const std::string command = std::string("'") + TABULEX_PYTHON + "' '" + TABULEX_SOURCE_DIR +
                              "/tests/report/page_check.py' '" + page.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return facts;
  char buffer[4096];
  std::string line;
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;
    line.pop_back();
    facts.output += line + "\n";
    const size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (key == "svgtext") {
      facts.svgTexts.push_back(rest);
    } else if (key == "htmltext") {
      facts.htmlTexts.push_back(rest);
    } else if (key == "href") {
      facts.hrefs.push_back(rest);
    } else if (key == "panel") {
      facts.panels.push_back(rest);
    } else if (key == "xticks") {
      facts.xTicks.push_back(rest);
    } else if (key == "legend") {
      facts.legends.push_back(rest);
    } else if (key == "tracecolour") {
      facts.traceColours.push_back(rest);
    } else if (key == "tag") {
      const size_t space = rest.rfind(' ');
      facts.counts["tag " + rest.substr(0, space)] = std::stoi(rest.substr(space + 1));
    } else if (key == "svg" || key == "area" || key == "trace") {
      facts.counts[key] = std::stoi(rest);
    }
    line.clear();
  }
  const int status = pclose(pipe);
  facts.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return facts;
}

}  // namespace tabulex::testing
