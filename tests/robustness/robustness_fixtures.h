#pragma once

// Small record files of every kind, for the tests that feed the program broken input.

#include <string>
#include <string_view>

#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "fixtures/spectra_builder.h"

namespace tabulex::testing {

// A valid file of one kind, with the map of its sections.
struct RecordFixture {
  std::string kind;  // "v0", "v1", "v1film", "v2", "v2film" or "v3"
  std::string text;
  std::string crlf;  // the same file with CR LF line ends
  fixtures::Layout layout;
  int channels = 0;

  bool spectra() const { return kind == "v3"; }
};

// Two channels of 17 and 12 values (pairs) for volumes 0 to 2; three channels of two dampings
// and 12 periods, with a Fourier section, for volume 3.
inline RecordFixture record_fixture(std::string_view kind) {
  RecordFixture fixture;
  fixture.kind = kind;
  const fixtures::RenderOptions crlf{fixtures::LineEnding::crlf, false};
  if (kind == "v3") {
    fixtures::SpectraOptions options;
    options.dampings = {0.02, 0.05};
    options.periods = 12;
    options.fourier = true;
    options.npts = 400;
    const fixtures::SpectraRecord record = fixtures::build_spectra(options);
    fixture.text = fixtures::render_text(record);
    fixture.crlf = fixtures::render_text(record, crlf);
    fixture.layout = fixtures::layout_of(record);
    fixture.channels = options.channels;
    return fixture;
  }
  fixtures::RecordOptions options;
  options.volume = kind[1] - '0';
  options.film = kind.ends_with("film");
  options.channels = 2;
  options.npts = {17, 12};
  const fixtures::Record record = fixtures::build_record(options);
  fixture.text = fixtures::render_text(record);
  fixture.crlf = fixtures::render_text(record, crlf);
  fixture.layout = fixtures::layout_of(record);
  fixture.channels = options.channels;
  return fixture;
}

// Name of section `section` ("text", "ints", "end", ...) of channel `channel` (from 1).
inline std::string section_name(int channel, std::string_view section) {
  return "ch" + std::to_string(channel) + "." + std::string(section);
}

}  // namespace tabulex::testing
