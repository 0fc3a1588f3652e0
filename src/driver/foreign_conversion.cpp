#include "driver/foreign_conversion.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include "driver/model_columns.h"
#include "driver/record_components.h"
#include "driver/record_sink.h"
#include "formats/fields.h"
#include "formats/saved_headers.h"
#include "staging/bad_value_report.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/nerrmsg.h"
#include "support/nextlu.h"
#include "support/open_output.h"
#include "support/opnfil.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Each line gets a line feed, so the text ends in one even where the file did not. The unit is
// closed only after a complete read.
std::string whole_text(Run& run, int lu, const std::string& filnam) {
  TextFile* in = run.units.file(lu);
  std::string text;
  std::error_code ec;
  const auto size = std::filesystem::file_size(filnam, ec);  // a gzip copy holds more: a hint
  if (!ec) text.reserve(static_cast<size_t>(size) + 1);
  std::string_view line;
  // Starts as an error so that a unit with no open file fails below just as a broken read does;
  // only a proper end of file passes.
  ReadStatus status = ReadStatus::error;
  while (in != nullptr && (status = in->read_line(line)) == ReadStatus::ok) {
    text.append(line).push_back('\n');
  }
  if (status != ReadStatus::end_of_file) {
    throw Stop::failure("*Error reading file " + filnam + "; Stop");
  }
  run.units.close(lu);
  return text;
}

// The channel's header lines as the file has them: text, integer and real headers.
void write_header_file(Run& run, const model::Channel& channel) {
  const int lu = kept_unit(run, "header file");
  const std::string name = header_file_name(channel.staChn, channel.volume);
  TextFile* out = open_output(run, lu, name);
  if (out == nullptr) nerrmsg_fatal(run, "*Couldnt open file to write  header; Stop");
  bool ok = true;
  for (const auto* lines :
       {&channel.textHeader, &channel.intHeaderLines, &channel.realHeaderLines}) {
    // The write stands before `&& ok`, so a failure is remembered while the later lines are still
    // tried. The close below keeps the same order, so the unit is closed either way.
    for (const std::string& line : *lines) ok = out->write_line(line) && ok;
  }
  ok = run.units.close(lu) && ok;
  if (!ok) nerrmsg_fatal(run, "*Couldnt write header file " + name + "; Stop");
}

// Hands the record to the sink as the converter hands it the program's own: acceleration in
// units of gravity in cm/s2, as every capability takes it.
// The record is handed over last: a sink that keeps every value, and nothing else, takes each
// section's values as they are instead of a copy.
void hand_over(model::Record& record, ValueSink& sink) {
  sink.format(record.format);
  auto* keeper = dynamic_cast<RecordSink*>(&sink);
  const bool adopts = keeper != nullptr && typeid(*keeper) == typeid(RecordSink);
  for (model::Channel& channel : record.channels) {
    sink.channel({channel.staChn, channel.volume, channel.film});
    const std::vector<int> ints(channel.intHeader.begin(), channel.intHeader.end());
    const std::vector<float> reals(channel.realHeader.begin(), channel.realHeader.end());
    sink.headers(
        {channel.textHeader, channel.intHeaderLines, ints, channel.realHeaderLines, reals});
    const bool inG = channel.units.length == "g";
    if (keeper != nullptr) {
      model::StatedUnits units = channel.units;
      if (inG) units = {"g: converted to cm/s2", "cm"};
      keeper->describe(units, channel.metadata);
    }
    for (model::Section& section : channel.sections) {
      sink.section({section.kind, section.dt, section.count});
      const bool scale = inG && (section.kind == SectionKind::acceleration ||
                                 section.kind == SectionKind::uncorrected);
      if (scale) {
        for (double& v : section.values) v *= kCmPerG;
      }
      if (adopts) {
        keeper->adopt_values(std::move(section.values));
      } else {
        sink.values({section.values, 0});
      }
      sink.section_end();
    }
  }
  for (const model::BadValue& bad : record.badValues) {
    sink.bad_value({bad.line, bad.staChn, bad.section, bad.text});
  }
}

}  // namespace

std::string foreign_stem(std::string_view filnam) {
  std::string_view name = base_name(filnam);
  const std::string lowered = lower(name);
  std::string_view stem = lowered;
  // Cut before the extension is looked for, so "a.at2.gz" gives "a". The length test keeps a name
  // that is just ".gz", and `dot > 0` keeps ".at2" from becoming empty; it ends as "at2".
  if (stem.size() > 3 && stem.ends_with(".gz")) stem.remove_suffix(3);
  const size_t dot = stem.rfind('.');
  if (dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
  // Outputs are never hidden files: leading dots are no part of their names.
  while (stem.size() > 1 && stem.front() == '.') stem.remove_prefix(1);
  return std::string(stem);
}

namespace {

// A stop on the way leaves run.reading naming the file, with the reader's line and channel.
model::Record read_foreign_record(Run& run, int lu, const std::string& filnam, ModelReader read) {
  const ReadPlace file{filnam, std::nullopt, 0};
  run.reading = file;
  model::ReadResult result = read(whole_text(run, lu, filnam), filnam);
  if (result.error) {
    const model::ReadError& error = *result.error;
    if (error.line > 0) run.reading.line = error.line;
    run.reading.channel = error.channel;
    throw Stop::failure(error.message);
  }
  run.reading = {};
  // What the reader tolerated is told, not counted: the conversion has done its job.
  for (const model::ReadWarning& warning : result.warnings) {
    mesag(run, warning.message, kScreenAndFile);
  }
  if (result.record.channels.empty()) {
    run.reading = file;
    throw Stop::failure("*No channel found in the input file " + filnam + "; Stop");
  }
  return std::move(result.record);
}

// Writes the record read from `filnam` (and, when it has several files, the file of each bad
// value in `badValueFiles`).
ScanResult write_foreign_record(Run& run, model::Record& record, const std::string& filnam,
                                ValueSink* sink,
                                const std::vector<std::string>& badValueFiles = {}) {
  record.stem = foreign_stem(filnam);
  for (size_t b = 0; b < record.badValues.size(); ++b) {
    const model::BadValue& bad = record.badValues[b];
    report_bad_value_in(run, b < badValueFiles.size() ? badValueFiles[b] : filnam, bad.staChn,
                        section_text(bad.section), bad.line, bad.text);
  }
  for (const model::Channel& channel : record.channels) write_header_file(run, channel);
  for (SectionKind kind : kSectionKinds)
    write_model_columns(run, record.stem, record.channels, kind);
  const int volume = record.channels.back().volume;
  mesag(run,
        fit("Headers for each channel are in file ChnNNNv" + std::to_string(volume) + ".hdr",
            kTextWidth),
        kScreenAndFile);
  if (sink != nullptr) {
    sink->input(filnam, record.stem);
    hand_over(record, *sink);
  }

  ScanResult scan;
  scan.nChns = static_cast<int>(record.channels.size());
  scan.nVol = volume;
  scan.assembled = true;
  return scan;
}

}  // namespace

ScanResult convert_foreign(Run& run, int lu, const std::string& filnam, ValueSink* sink,
                           ModelReader read) {
  model::Record record = read_foreign_record(run, lu, filnam, read);
  return write_foreign_record(run, record, filnam, sink);
}

ScanResult convert_components(Run& run, int lu, const std::string& filnam,
                              const std::vector<std::string>& others, ValueSink* sink,
                              ModelReader read) {
  std::vector<std::string> files = {filnam};
  files.insert(files.end(), others.begin(), others.end());
  // Every file is read before anything is written: a refusal leaves no output behind.
  std::vector<model::Record> parts;
  parts.push_back(read_foreign_record(run, lu, filnam, read));
  for (const std::string& other : others) {
    const int otherLu = nextlu(run);
    int opnErr = 0;
    run.reading = {other, std::nullopt, 0};
    opnfil(run, otherLu, other, "input", kKontrlInput, opnErr);
    if (opnErr != kOpenOk) throw Stop::failure("Input file couldnt be opened");
    parts.push_back(read_foreign_record(run, otherLu, other, read));
  }
  model::Record record;
  const MergedComponents merged = merge_components(parts, files, record);
  if (!merged.refusal.empty()) throw Stop::failure(merged.refusal);
  return write_foreign_record(run, record, filnam, sink, merged.badValueFiles);
}

}  // namespace tabulex
