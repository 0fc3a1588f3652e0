/*
 * Builds the index page as one string, appended from the head down to the closing tags. Two scans
 * of the entries come before the table: one counts the records, the other decides whether the PGA
 * column exists. The rows then follow a sorted list of pointers into the caller's entries. Texts
 * from the caller pass through xml_escaped and link targets through link(), while the fixed markup
 * and the style sheet go in as they are.
 */
#include "report/batch_index.h"

#include <algorithm>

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
    // Where char is signed, a byte from 0x80 up would be negative and its shift no valid index
    // into kHex. A blank (0x20) becomes "%20".
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += ch;
    } else {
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

std::string batch_index_html(const std::vector<IndexEntry>& entries,
                             const std::vector<std::pair<std::string, size_t>>& counts) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Records converted</title>\n<style>" +
      std::string(report::kPageStyle) + "</style>\n</head>\n<body>\n<h1>Records converted</h1>\n" +
      "<p class=\"facts\">";
  const auto records =
      std::count_if(entries.begin(), entries.end(), [](const IndexEntry& e) { return e.record; });
  // The total comes from the entries, not from `counts`, so a caller that passes no counts still
  // gets it.
  out += std::to_string(records) + (records == 1 ? " record" : " records");
  for (const auto& [status, count] : counts) {
    out += " &middot; <span>" + xml_escaped(status) + ": " + std::to_string(count) + "</span>";
  }
  out += "</p>\n";
  // Settled before the header is written, because the header and each row must agree on the number
  // of columns.
  const bool pga = std::any_of(entries.begin(), entries.end(),
                               [](const IndexEntry& e) { return !e.pgaMax.empty(); });
  out += "<table>\n<thead><tr><th>Record</th><th>Status</th><th>Station</th><th>Channels</th>" +
         std::string(pga ? "<th class=\"num\">Largest PGA</th>" : "") +
         "<th>Outputs</th><th>Page</th></tr></thead>\n<tbody>\n";
  std::vector<const IndexEntry*> order;
  for (const IndexEntry& e : entries) order.push_back(&e);
  // Relies on the declaration order of Attention: failed, errors, none. The sort must be stable to
  // keep the given order within a group.
  std::stable_sort(order.begin(), order.end(), [](const IndexEntry* a, const IndexEntry* b) {
    return a->attention < b->attention;
  });
  // Already markup, so it is appended without xml_escaped, which would turn its ampersand into
  // visible text.
  const std::string none = "&#8211;";
  for (const IndexEntry* e : order) {
    out += "<tr><td>" + xml_escaped(e->input) + "</td><td>" + xml_escaped(e->status);
    if (!e->message.empty()) out += "<div class=\"names\">" + xml_escaped(e->message) + "</div>";
    out += "</td><td>" + (e->station.empty() ? none : xml_escaped(e->station)) + "</td><td>" +
           (e->channels.empty() ? none : xml_escaped(e->channels));
    if (!e->stationChannels.empty()) out += " (" + xml_escaped(e->stationChannels) + ")";
    out += "</td>";
    if (pga) {
      out += "<td class=\"num\">" +
             (e->pgaMax.empty() ? none
                                : xml_escaped(e->pgaMax) + "&nbsp;cm/s&#178; chn&nbsp;" +
                                      xml_escaped(e->pgaChannel)) +
             "</td>";
    }
    out += "<td>" + (e->folder.empty() ? none : anchor(e->folder, e->folder)) + "</td><td>" +
           (e->page.empty() ? none : anchor(e->page, "plots")) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace tabulex::report
