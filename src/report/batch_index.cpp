/*
 * Builds the index page of a batch as one string: the head and the record count, then a table row
 * per entry, then the closing tags. Cell texts go through xml_escaped() and link targets through
 * link(), because text and URLs need different escaping.
 */
#include "report/batch_index.h"

#include "plot/escape.h"
#include "report/page_style.h"

namespace tabulex::report {
namespace {

using plot::xml_escaped;

// A relative link as an attribute value: bytes outside the unreserved set and the path
// separator are percent-encoded, so a name with blanks, '#', '?' or quotes still links to its
// file and never ends the attribute.
std::string link(std::string_view path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    // Unsigned, so that a byte from 0x80 up still shifts to an index from 0 to 15 in kHex; a
    // negative char would index outside it.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += ch;
    } else {
      // The high half comes first: a blank, 0x20, becomes %20.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string anchor(std::string_view href, std::string_view text) {
  return "<a href=\"" + link(href) + "\">" + xml_escaped(text) + "</a>";
}

}  // namespace

std::string batch_index_html(const std::vector<IndexEntry>& entries) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Records converted</title>\n<style>" +
      std::string(report::kPageStyle) + "</style>\n</head>\n<body>\n<h1>Records converted</h1>\n" +
      "<p class=\"facts\">" + std::to_string(entries.size()) +
      (entries.size() == 1 ? " record" : " records") + "</p>\n";
  out +=
      "<table>\n<thead><tr><th>Record</th><th>Status</th><th>Outputs</th><th>Page</th></tr>"
      "</thead>\n<tbody>\n";
  for (const IndexEntry& e : entries) {
    // An entry without a folder or a page shows a dash in that cell, since an empty href would
    // lead back to the index itself.
    out += "<tr><td>" + xml_escaped(e.input) + "</td><td>" + xml_escaped(e.status) + "</td><td>" +
           (e.folder.empty() ? std::string("&#8211;") : anchor(e.folder, e.folder)) + "</td><td>" +
           (e.page.empty() ? std::string("&#8211;") : anchor(e.page, "plots")) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace tabulex::report
