// A volume 3 file handed over, still open, to the spectra conversion by the built program, at
// its first channel (read on after its first line) and at a later one (read again from its first
// line); the run ends after the conversion with a blank line and its status.

#include <gtest/gtest.h>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "e2e/expected_spectra.h"
#include "fixtures/render.h"
#include "fixtures/spectra_builder.h"

namespace tabulex::testing {
namespace {

fx::SpectraRecord spectra() {
  fx::SpectraOptions options;
  options.periods = 7;
  return fx::build_spectra(options);
}

// Header and spectra files of the conversion, checked byte for byte; their names.
std::vector<std::string> expect_spectra_files(const E2eRun& run, const fx::SpectraRecord& v3) {
  std::vector<std::string> names;
  for (const fx::SpectraChannel& channel : v3.channels) {
    const std::string header = "Chn" + three(channel.station()) + "v3.Hdr";
    EXPECT_EQ(run.file(header), expected_v3_header(channel)) << header;
    names.push_back(header);
  }
  for (const SpectraFile& file : spectra_files()) {
    EXPECT_EQ(run.file("abc." + file.name), expected_spectra(v3, file)) << file.name;
    names.push_back("abc." + file.name);
  }
  return names;
}

TEST(Volume3Handover, AtTheFirstChannel) {
  const fx::SpectraRecord v3 = spectra();
  E2eRun run;
  fx::write_file("abc.v3", v3);
  run.run({"abc.v3"});
  const V3Output out = expected_v3_output(v3, "abc.");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.output, command_line_log({"abc.v3"}) + "\n" + out.screen + " \n");
  std::vector<std::string> log = {command_line_log({"abc.v3"})};
  log.insert(log.end(), out.log.begin(), out.log.end());
  EXPECT_EQ(run.file("tabulex.log"), joined(log));
  std::vector<std::string> names = expect_spectra_files(run, v3);
  names.insert(names.end(), {"abc.v3", "tabulex.log"});
  EXPECT_EQ(run.files(), sorted(names));
}

TEST(Volume3Handover, AtALaterChannel) {
  // The first channel block of the spectra file is also, to the channel scan, a volume 0 channel
  // followed by a channel whose first line begins "Response": text lines 1 to 14 are its text
  // header, 15 to 29 its integer and real headers and format line, and everything from text
  // line 30 up to the first lead-in line its data, one value of 80 columns per line. The first
  // lead-in line ends it, and the second is the first line of the next channel.
  for (const std::string endLine : {"/&", "xx"}) {
    SCOPED_TRACE(endLine);
    fx::SpectraRecord v3 = spectra();
    fx::SpectraChannel& block = v3.channels[0];
    block.lead_in[0] = endLine;
    block.lead_in[1] = "Response spectra follow; the file is read again from its first line";
    const size_t dataLines = fx::layout_of(v3).find("ch1.lead_in").first - 29;

    fx::Channel v0;  // the channel as the scan reads it
    v0.headers.text.assign(block.headers.text.begin(), block.headers.text.begin() + 14);
    v0.headers.text[0] = "Raw data of channel 7, then spectra";
    v0.headers.word(3) = 7;
    v0.headers.word(28) = static_cast<int>(dataLines);
    v0.headers.reals.resize(50, "     0.000");
    v0.headers.set_real(13, 10.0);
    block.headers.text[0] = v0.headers.text[0];
    const std::vector<std::string> ints = fx::int_header_lines(v0.headers);
    const std::vector<std::string> reals = fx::real_header_lines(v0.headers);
    std::copy(ints.begin(), ints.end(), block.headers.text.begin() + 14);
    std::copy(reals.begin(), reals.end(), block.headers.text.begin() + 21);
    block.headers.text[28] = " (1f80.3)";

    E2eRun run;
    fx::write_file("abc.v3", v3);
    run.run({"abc.v3"});
    std::vector<std::string> log = {command_line_log({"abc.v3"})};
    const std::vector<std::string> scan = channel_log(v0, 0, true);
    log.insert(log.end(), scan.begin(), scan.end());
    // Each line of spectra text is no number of counts: the first ten are shown.
    const std::string input = fx::render_text(v3);
    for (size_t line = 30; line < 40; ++line) {
      // Appended piece by piece: g++ 12's -O2 -Wrestrict warns wrongly on "literal" + string.
      std::string report = "*Bad value in file abc.v3, line ";
      report.append(std::to_string(line)).append(" (Chn 7 counts): \"");
      report.append(fit_to(line_of(input, line - 1), 80)).append("\"");
      log.push_back(report);
    }
    if (endLine != "/&") log.push_back("Err: End-of-Chn flag not found");
    const V3Output out = expected_v3_output(v3, "abc.");
    std::string total = "*";
    total.append(std::to_string(dataLines - 10)).append(" more bad values in file abc.v3");
    EXPECT_EQ(run.result.output, on_screen(log) + out.screen + " \n" + on_screen({total}));
    log.insert(log.end(), out.log.begin(), out.log.end());
    log.push_back(total);
    EXPECT_EQ(run.file("tabulex.log"), joined(log));
    // Counted errors and bad values leave the output suspect, however the run ends.
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.file("Chn007v0.Hdr"), expected_header(v0));
    std::vector<std::string> names = expect_spectra_files(run, v3);
    // Nothing of what the scan read before is assembled, and nothing of it is left but its
    // header file.
    names.insert(names.end(), {"Chn007v0.Hdr", "abc.v3", "tabulex.log"});
    EXPECT_EQ(run.files(), sorted(names));
  }
}

}  // namespace
}  // namespace tabulex::testing
