#pragma once

// What the conversion of the default test file (tests/spectra/v3_file_builder.h) writes.

#include <string>

#include "formats/fields.h"
#include "spectra/spectra_fixture.h"
#include "spectra/v3_file_builder.h"
#include "spectra/vol3_tabulex.h"

namespace tabulex::testing {

class Vol3Test : public SpectraTest {
 protected:
  // Writes the file as "abc12345.v3" and converts it; the stop that ended the run, if any.
  std::optional<Stop> convert(const V3File& file, int ktest = 0) {
    return convert_text(build(file), ktest);
  }
  std::optional<Stop> convert_text(const std::string& text, int ktest = 0) {
    write_file("abc12345.v3", text);
    return stop_of([&] { convert_file("abc12345.v3", ktest); });
  }
  // Opens the file `name` and hands it over as the channel scan does: its first line read.
  void convert_file(const std::string& name, int ktest = 0) {
    int opnErr = 0;
    const int lu = nextlu(run);
    opnfil(run, lu, name, "input", kKontrlInput, opnErr);
    ASSERT_EQ(opnErr, kOpenOk);
    TextFile& in = *run.units.file(lu);
    std::string line;
    std::optional<std::string> firstLine;
    if (read_text_line(in, line) == ReadStatus::ok) firstLine = line;
    vol3_tabulex(run, in, firstLine, name, ktest);
  }
};

// The header file of channel `chn` of the default file (nPrds 3, nDamps 2 unless given).
inline std::string expected_header(int chn, int nPrds = 3, int nDamps = 2) {
  std::string text;
  for (int line = 1; line <= 30; ++line) text += padded(text_header_line(chn, line), 80) + "\n";
  const std::string zeros4 = "    0    0    0    0";
  const std::string zeros16 = zeros4 + zeros4 + zeros4 + zeros4;
  text += "    3    0" + right_in(digits(chn), 5) + zeros4 + zeros4 + zeros4 + "    0\n";
  text += zeros4 + zeros4 + zeros4 + "   10    5    0    0\n";
  text += zeros16 + "\n" + zeros16 + "\n";
  text += "    0    0    0" + right_in(digits(nPrds), 5) + right_in(digits(nDamps), 5) + zeros4 +
          zeros4 + "    0    0    0\n";
  text += zeros16 + "\n";
  text += "    0    0    0-1234\n";
  text += "     5.000     1.235    -0.500123456.789**********     0.000     0.000     0.000\n";
  const std::string zero = "     0.000";
  for (int line = 39; line <= 49; ++line) {
    text += zero + zero + zero + zero + zero + zero + zero + zero + "\n";
  }
  text += zero + zero + zero + zero + "\n";
  return text;
}

// One row of a spectra file of the default file: the period, then the values of period `k` of
// damping 1 and 2 for channels 1 to 3.
inline std::string expected_row(const std::string& period, char letter, int k) {
  std::string row = period;
  for (int dmp = 1; dmp <= 2; ++dmp) {
    for (int chn = 1; chn <= 3; ++chn) row += " " + value_text(letter, chn, dmp, k);
  }
  return row;
}

// The spectra file `name` of the default file, its values coded by `letter`.
inline std::string expected_spectra(const std::string& name, char letter) {
  const std::string lead = name == "PSV" ? " Psv" : "  " + name;
  std::string heading = "    Prd";
  for (const char* percent : {"02", "05"}) {
    for (const char* chn : {"01", "02", "03"}) heading += lead + percent + "%Ch" + chn;
  }
  return lines({heading, expected_row("  0.100", letter, 1), expected_row("  1.000", letter, 2),
                expected_row(" 12.500", letter, 3)});
}

// The console lines that show the first four values of each kept section of one damping block.
inline std::string expected_shown_values(int chn, int dmp, bool sd = true, bool sv = true,
                                         bool sa = true, bool psv = true) {
  auto shown = [&](const std::string& label, char letter, bool present) {
    std::string line = label;
    if (!present) return line + "\n";
    for (int k = 1; k <= 4; ++k) line += " " + value_text(letter, chn, dmp, k);
    return line + "\n";
  };
  return shown("Sd:", 'd', sd) + shown("Sv:", 'v', sv) + shown("Sa:", 'a', sa) +
         shown("Psv:", 'p', psv);
}

}  // namespace tabulex::testing
