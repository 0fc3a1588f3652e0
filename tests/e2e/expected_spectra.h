#pragma once

// What the conversion of a volume 3 record writes, worked out from the fixture model alone.

#include <string>
#include <string_view>
#include <vector>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "fixtures/header_builder.h"
#include "fixtures/record.h"
#include "fixtures/render.h"

namespace tabulex::testing {

namespace fx = tabulex::fixtures;

// The spectra files in the order they are written, and the section each is taken from.
struct SpectraFile {
  std::string name;
  fx::SpectrumKind kind;
  std::string shown;  // label of the console line of each damping block
};
inline const std::vector<SpectraFile>& spectra_files() {
  static const std::vector<SpectraFile> kFiles = {{"Sa", fx::SpectrumKind::sa, "Sa:"},
                                                  {"Sv", fx::SpectrumKind::sv, "Sv:"},
                                                  {"Sd", fx::SpectrumKind::sd, "Sd:"},
                                                  {"PSV", fx::SpectrumKind::psv, "Psv:"}};
  return kFiles;
}

inline std::string two_digits(int value) {
  if (value < 0 || value > 99) return "**";
  return std::string(value < 10 ? "0" : "") + std::to_string(value);
}

// A volume 3 header file: 30 text lines of 80 columns, the integer and real headers in their
// own layout.
inline std::string expected_v3_header(const fx::SpectraChannel& channel) {
  std::string text;
  for (const std::string& line : channel.headers.text) text += fit_to(line, 80) + "\n";
  for (const std::string& line : fx::int_header_lines(channel.headers)) text += line + "\n";
  for (const std::string& line : fx::real_header_lines(channel.headers)) text += line + "\n";
  return text;
}

// The spectra file of `file`: periods of the last channel in 7 columns, then per damping and,
// within it, per channel the value texts as the record holds them.
inline std::string expected_spectra(const fx::SpectraRecord& record, const SpectraFile& file) {
  const fx::SpectraChannel& last = record.channels.back();
  std::string heading = "    Prd";
  for (size_t d = 0; d < last.dampings.size(); ++d) {
    const float damping = std::stof(std::string(last.dampings.at(d)));
    const std::string percent = two_digits(static_cast<int>(damping * 100.0f + 0.4f));
    const std::string lead = file.name == "PSV" ? " Psv" : "  " + file.name.substr(0, 2);
    for (const fx::SpectraChannel& channel : record.channels) {
      heading += lead + percent + "%Ch" + two_digits(channel.station());
    }
  }
  std::string text = heading + "\n";
  for (size_t k = 0; k < last.periods.size(); ++k) {
    text += right_in(without_leading_blanks(last.periods.at(k)), 7);
    for (size_t d = 0; d < last.dampings.size(); ++d) {
      for (const fx::SpectraChannel& channel : record.channels) {
        text += " " + std::string(channel.blocks.at(d).find(file.kind)->values.at(k));
      }
    }
    text += "\n";
  }
  return text;
}

// The log lines of channel `index` (from 0): the excerpts for the first, then its line 9.
inline std::vector<std::string> v3_channel_log(const fx::SpectraChannel& channel, size_t index) {
  std::vector<std::string> lines = header_log(channel.headers, 3, index == 0);
  if (index == 0 && channel.fourier.empty()) lines.push_back("No Fourier spectra in V3 file");
  return lines;
}

// What the conversion shows on the screen and what it logs, for a record without Fourier
// spectra whose every section is present, converted from a file whose name begins `prefix`.
struct V3Output {
  std::string screen;
  std::vector<std::string> log;
};
inline V3Output expected_v3_output(const fx::SpectraRecord& record, const std::string& prefix) {
  V3Output out;
  for (size_t i = 0; i < record.channels.size(); ++i) {
    const fx::SpectraChannel& channel = record.channels[i];
    for (const std::string& line : v3_channel_log(channel, i)) {
      out.log.push_back(line);
      out.screen += line.substr(0, kScreenWidth) + "\n";
    }
    for (const fx::DampingBlock& block : channel.blocks) {
      for (fx::SpectrumKind kind : {fx::SpectrumKind::sd, fx::SpectrumKind::sv,
                                    fx::SpectrumKind::sa, fx::SpectrumKind::psv}) {
        const SpectraFile& file =
            *std::find_if(spectra_files().begin(), spectra_files().end(),
                          [&](const SpectraFile& f) { return f.kind == kind; });
        out.screen += file.shown;
        for (size_t k = 0; k < 4; ++k)
          out.screen += " " + std::string(block.find(kind)->values.at(k));
        out.screen += "\n";
      }
    }
  }
  const size_t columns = record.channels.size() * record.channels.back().dampings.size();
  for (const SpectraFile& file : spectra_files()) {
    out.screen += " File " + fit_to(prefix + file.name, 12) + " prepared with" +
                  right_in(std::to_string(columns), 3) + " columns of " + file.name +
                  " spectra data, prds in Col 1.\n";
  }
  out.screen += "(Header files for each channel are in files ChnNNNv3.Hdr)\n";
  return out;
}

}  // namespace tabulex::testing
