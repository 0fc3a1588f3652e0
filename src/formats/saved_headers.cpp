/*
 * Names a channel's header file and writes its text, integer and real headers in that order,
 * writing nothing more after the first line that fails.
 */
#include "formats/saved_headers.h"

#include "formats/fields.h"
#include "support/text_util.h"

namespace tabulex {

std::string header_file_name(int staChn, int nVol) {
  const std::string digits = staChn < 0 || staChn > 999 ? "***" : three_digits(staChn);
  return "Chn" + digits + "v" + std::to_string(nVol) + ".Hdr";
}

bool write_header_lines(TextFile& out, std::span<const std::string> textLines,
                        std::span<const int> ihdr, std::span<const std::string> realLines) {
  bool ok = true;
  for (const std::string& line : textLines) ok = ok && out.write_line(fit(line, kTextWidth));
  std::string line;
  for (size_t i = 0; i < ihdr.size() && ok; ++i) {
    line += right(ihdr[i], kIntWidth);
    // The second test writes a last line that is not full: 100 integers make six lines of 16 and
    // one of 4.
    if ((i + 1) % kIntsPerLine == 0 || i + 1 == ihdr.size()) {
      ok = out.write_line(line);
      line.clear();
    }
  }
  for (const std::string& real : realLines) ok = ok && out.write_line(real);
  return ok;
}

}  // namespace tabulex
