/*
 * Reads record files for Python and exposes the result as the classes Record and Channel.
 * read_record runs a conversion whose sink fills the record of a LoadedRecord, then adds the lines
 * shown, the status and, for a run that stopped, the reason. Python reads properties off that
 * object: sample series and numeric headers are NumPy arrays over the C++ memory, while spectra
 * and metadata are built anew at each access. Ownership runs as a chain, an array keeping its
 * channel alive and a channel its record, so the record's vectors must not be resized or replaced
 * once Python holds them.
 */
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arrays.h"
#include "batch/record_summary.h"
#include "bindings.h"
#include "driver/conversion.h"
#include "driver/record_sink.h"
#include "kept_lines.h"
#include "loaded_record.h"
#include "measures/record_text.h"
#include "model/stated_units.h"
#include "report/page_html.h"
#include "response/acceleration.h"
#include "support/data_kinds.h"

namespace py = pybind11;

namespace tabulex::python {
namespace {

// The values of the channel's section of `kind`, shared; None when it has none.
py::object section_values(const model::Channel& channel, SectionKind kind, py::handle self) {
  // `self` must be the Python object that wraps `channel`: it becomes the owner of the array, so
  // the samples outlive any array still in use.
  const model::Section* section = channel.section(kind);
  if (section == nullptr) return py::none();
  return shared_array(section->values, self);
}

// What the format tells of the channel, by the measures table's names; a key only where the
// format tells it.
py::dict metadata_of(const model::ChannelMetadata& m) {
  // An empty string or an unset optional leaves its key out, so a caller tells "not stated" from a
  // value by looking for the key; a latitude of 0 is set and therefore appears.
  py::dict out;
  const auto text = [&](const char* key, const std::string& value) {
    if (!value.empty()) out[key] = value;
  };
  const auto number = [&](const char* key, const std::optional<double>& value) {
    if (value) out[key] = *value;
  };
  text("network", m.network);
  text("station", m.station);
  text("component", m.component);
  number("azimuth", m.azimuth);
  // Tests whether the field is set, not what it holds: a stored false still gives the key, with
  // the value False.
  if (m.horizontal) out["horizontal"] = *m.horizontal;
  text("start_time", m.startTime);
  number("latitude", m.latitude);
  number("longitude", m.longitude);
  text("event_time", m.eventTime);
  number("magnitude", m.magnitude);
  number("epicentral_distance", m.epicentralDistance);
  return out;
}

// The spectra a channel holds (volume 3): per kind a table of dampings x periods.
py::dict spectra_of(const model::Channel& channel) {
  py::dict out;
  // The tables are copied, since a vector of separate rows is not one block of memory that a NumPy
  // array could share. Should a kind come twice, the later one replaces the earlier in the dict.
  for (const model::Spectrum& spectrum : channel.spectra) {
    py::dict table;
    table["periods"] = new_array(spectrum.periods);
    table["dampings"] = new_array(spectrum.dampings);
    table["values"] = new_table(spectrum.values);
    out[py::str(std::string(spectrum_text(spectrum.kind)))] = table;
  }
  return out;
}

// The interval of the channel's values: its acceleration's, else its first section's.
py::object interval_of(const model::Channel& channel) {
  // A channel holding only raw counts has no acceleration, so its first section gives the
  // interval; a channel without sections gives None.
  const model::Section* section = acceleration_section(channel);
  if (section == nullptr && !channel.sections.empty()) section = &channel.sections.front();
  return section == nullptr ? py::none() : py::cast(section->dt);
}

// The record's page with every channel in cm and s, as the command line draws it after `plot`.
std::string page_of(const model::Record& record) {
  // Works on a copy, because convert_to_cm changes the channel it is given, and the arrays Python
  // holds look into the record itself.
  model::Record inCm = record;
  for (model::Channel& channel : inCm.channels) model::convert_to_cm(channel);
  return report::record_page_html(inCm);
}

py::list channels_of(py::object self) {
  LoadedRecord& loaded = self.cast<LoadedRecord&>();
  py::list out;
  for (model::Channel& channel : loaded.record.channels) {
    // Wraps a pointer into the record, not a copy; reference_internal makes each Channel keep
    // `self` alive. That protects the record but not the pointer, which would dangle if the vector
    // of channels were reallocated.
    out.append(py::cast(&channel, py::return_value_policy::reference_internal, self));
  }
  return out;
}

py::list bad_values_of(const model::Record& record) {
  py::list out;
  for (const model::BadValue& bad : record.badValues) {
    out.append(
        py::make_tuple(bad.line, bad.staChn, std::string(section_text(bad.section)), bad.text));
  }
  return out;
}

}  // namespace

// A run that stops early still returns a record, with `finished` false and the reason in
// `stopMessage`, so the caller must look at these before relying on the data. The paths become the
// words after the program's name, in the order given.
std::shared_ptr<LoadedRecord> read_record(const std::vector<std::string>& paths) {
  auto loaded = std::make_shared<LoadedRecord>();
  std::vector<std::string> args{"tabulex"};
  args.insert(args.end(), paths.begin(), paths.end());
  KeptLines console;
  RecordSink sink(loaded->record);
  {
    py::gil_scoped_release released;
    // `finished` stays false unless convert calls this back. The callback runs while the GIL is
    // released, so it may touch C++ data only, never a Python object.
    const AfterConversion finished = [&](Run&) { loaded->finished = true; };
    const ConversionResult result = convert({args, false, "."}, console, &sink, finished);
    loaded->status = result.status;
    loaded->failedAt = result.failedAt;
  }
  if (!loaded->finished) {
    // This has to come before the move below: summarize reads console.lines, which no longer holds
    // the lines once they are moved out.
    loaded->stopMessage =
        summarize(loaded->status, false, console.lines, loaded->record, {}).message;
  }
  loaded->messages = std::move(console.lines);
  return loaded;
}

void bind_record(py::module_& m) {
  py::class_<model::Channel>(m, "Channel", "One channel of a record, as read.")
      .def_readonly("station_channel", &model::Channel::staChn,
                    "The station channel number (1.. in file order where the format has none).")
      .def_readonly("volume", &model::Channel::volume,
                    "The processing volume: 0 raw, 1 uncorrected, 2 corrected, 3 spectra.")
      .def_property_readonly(
          "kind",
          [](const model::Channel& c) {
            // Volume 3 is tested first, so the film flag counts only for the other volumes.
            return c.volume == 3 ? "spectra" : c.film ? "film" : "digital";
          },
          "\"digital\", \"film\" or \"spectra\", as the measures table names it.")
      .def_property_readonly(
          "units", [](const model::Channel& c) { return model::units_of(c).stated; },
          "The units the channel's header states, as written (\"cm, seconds\"); empty when none.")
      .def_property_readonly(
          "length_unit", [](const model::Channel& c) { return model::units_of(c).length; },
          "The unit of length of the values: \"cm\", \"mm\", \"m\", \"in\", \"ft\" or \"g\"; "
          "empty when the header names none (the program then takes cm).")
      .def_property_readonly("dt", &interval_of,
                             "The sampling interval in seconds; None for film and spectra.")
      .def_property_readonly(
          "header_line", [](const model::Channel& c) { return naming_line(c); },
          "The text header line that names the channel, as the conversion shows it; empty for "
          "files of other formats.")
      .def_property_readonly(
          "metadata", [](const model::Channel& c) { return metadata_of(c.metadata); },
          "What the format tells of the channel: station, component, azimuth, times, ...")
      .def_readonly("text_header", &model::Channel::textHeader, "The text header lines.")
      .def_property_readonly(
          "int_header",
          [](py::object self) {
            // The getter takes the Python object rather than a Channel reference, because the
            // array needs an owner to hold on to; the other getters that share memory do the same.
            return shared_array(self.cast<model::Channel&>().intHeader, self);
          },
          "The integer header as numbers (int64; empty for formats that have none).")
      .def_property_readonly(
          "real_header",
          [](py::object self) {
            return shared_array(self.cast<model::Channel&>().realHeader, self);
          },
          "The real header as numbers (float64; empty for formats that have none).")
      .def_property_readonly(
          "acc",
          [](py::object self) -> py::object {
            // Uses the same lookup as interval_of, so when there is an acceleration, `dt` is its
            // interval. Without one, `acc` is None though `dt` may still come from another
            // section.
            const model::Section* acc = acceleration_section(self.cast<model::Channel&>());
            // Both branches need a common type, which py::none and py::array do not offer by
            // themselves, hence the py::object around the array.
            return acc == nullptr ? py::none() : py::object(shared_array(acc->values, self));
          },
          "The acceleration (volume 1 \"A1\", volume 2 \"A\"), float64, NaN where a value is no "
          "number; None when the channel has none.")
      .def_property_readonly(
          "vel",
          [](py::object self) {
            return section_values(self.cast<model::Channel&>(), SectionKind::velocity, self);
          },
          "The velocity (volume 2), or None.")
      .def_property_readonly(
          "dis",
          [](py::object self) {
            return section_values(self.cast<model::Channel&>(), SectionKind::displacement, self);
          },
          "The displacement (volume 2), or None.")
      .def_property_readonly(
          "counts",
          [](py::object self) {
            return section_values(self.cast<model::Channel&>(), SectionKind::raw, self);
          },
          "The raw counts (volume 0), or None.")
      .def_property_readonly(
          "times",
          [](py::object self) -> py::object {
            // The film flag decides, not the number of pairs: a film channel without pairs gives
            // an empty array, not None.
            const model::Channel& c = self.cast<model::Channel&>();
            return c.film ? py::object(shared_array(c.pairs.times, self)) : py::none();
          },
          "The times of a film channel's pairs in seconds, or None.")
      .def_property_readonly(
          "values",
          [](py::object self) -> py::object {
            const model::Channel& c = self.cast<model::Channel&>();
            return c.film ? py::object(shared_array(c.pairs.values, self)) : py::none();
          },
          "The values of a film channel's pairs, or None.")
      .def_property_readonly(
          "spectra", [](const model::Channel& c) { return spectra_of(c); },
          "The spectra of a volume 3 channel: per kind (\"Sa\", ...) a dict of periods, dampings "
          "and values (dampings x periods); empty for other channels.")
      .def("__repr__", [](const model::Channel& c) {
        return "<tabulex.Channel " + std::to_string(c.staChn) + " volume " +
               std::to_string(c.volume) + ">";
      });

  // The shared_ptr holder matches what read_record and convert_record return, so Python shares
  // ownership of that very object and the record is not copied.
  py::class_<LoadedRecord, std::shared_ptr<LoadedRecord>>(m, "Record",
                                                          "A record as read, whatever its format.")
      .def_property_readonly(
          "input", [](const LoadedRecord& r) { return r.record.input; }, "The input as given.")
      .def_property_readonly(
          "format", [](const LoadedRecord& r) { return r.record.format; },
          "The reader that read it (\"relmo\" for the program's own files, \"peer\", ...).")
      .def_property_readonly(
          "volume", [](const LoadedRecord& r) { return r.record.volume; },
          "The processing volume, 0 to 3; -1 when no channel was recognised.")
      .def_property_readonly(
          "errors", [](const LoadedRecord& r) { return r.record.errors; },
          "The counted errors and bad-value reports, in the order shown.")
      .def_property_readonly(
          "bad_values", [](const LoadedRecord& r) { return bad_values_of(r.record); },
          "Each data field that is no number: (line, station channel, section, text).")
      .def_property_readonly("channels", &channels_of, "The channels in file order.")
      .def_readonly("messages", &LoadedRecord::messages, "Every line the conversion showed.")
      .def_readonly("_finished", &LoadedRecord::finished)
      .def_readonly("_status", &LoadedRecord::status)
      .def_readonly("_stop_message", &LoadedRecord::stopMessage)
      .def_property_readonly("_failed_at",
                             [](const LoadedRecord& r) -> py::object {
                               // A tuple of file, line and channel spares a bound class for
                               // ReadPlace; None means that no place was recorded.
                               if (!r.failedAt) return py::none();
                               const ReadPlace& place = *r.failedAt;
                               return py::make_tuple(place.file, place.line, place.channel);
                             })
      .def(
          "_page_html",
          [](const LoadedRecord& r) {
            // Drawing reads the record only; other threads may run meanwhile.
            py::gil_scoped_release released;
            // The string is complete before the guard goes out of scope; pybind11 turns it into a
            // Python str afterwards, with the GIL held again.
            return page_of(r.record);
          },
          "The record's page as the command line's `plot` writes it.")
      .def("__repr__", [](const LoadedRecord& r) {
        return "<tabulex.Record " + r.record.input + ": volume " + std::to_string(r.record.volume) +
               ", " + std::to_string(r.record.channels.size()) + " channels>";
      });

  m.def("_read", &read_record, py::arg("paths"));
}

}  // namespace tabulex::python
