#pragma once

#include "model/record.h"
#include "staging/value_sink.h"

namespace tabulex {

// The sink that fills the record model with everything the converter reads: each section keeps
// every value, reserved by the count its header announces.
class RecordSink : public ValueSink {
 public:
  explicit RecordSink(model::Record& record) : record_(record) {}

  void input(std::string_view path, std::string_view stem) override;
  void format(std::string_view name) override { record_.format = name; }
  void channel(const ChannelStart& start) override;
  void headers(const HeaderBlock& headers) override;
  void section(const SectionStart& start) override;
  void values(const ValueBlock& block) override;
  void section_end() override {}
  void film_pairs(std::span<const double> times, std::span<const double> values) override;
  void spectrum(const SpectrumBlock& spectrum) override;
  void bad_value(const BadValueReport& bad) override;
  void error_shown(std::string_view line) override;
  // What a reader of another format tells about the channel last started beyond its values.
  void describe(const model::StatedUnits& units, const model::ChannelMetadata& metadata);
  // The values of the section last started, whole, for a reader that has them all at once.
  void adopt_values(std::vector<double>&& values);

 protected:
  model::Record& record() { return record_; }
  // The channel last started; one with no number when values come before any channel.
  model::Channel& current();

 private:
  model::Record& record_;
};

// The sink for the capabilities that work on the ground acceleration alone (the RotD and Fourier
// spectra): the record's sink, except that a section other than "A" and "A1" keeps no values
// (they stay empty), so that the velocity and displacement cost no memory.
class AccelerationSink : public RecordSink {
 public:
  explicit AccelerationSink(model::Record& record) : RecordSink(record) {}

  void section(const SectionStart& start) override;
  bool wants_values(SectionKind kind) const override;
  void values(const ValueBlock& block) override;

 private:
  bool keeping_ = true;  // the values of the section last started
};

// The sink for a caller that wants the record's channels, headers and sections without their
// values (the batch's catalogue): no section keeps values, each keeps its count.
class HeadersSink : public AccelerationSink {
 public:
  explicit HeadersSink(model::Record& record) : AccelerationSink(record) {}

  bool wants_values(SectionKind) const override { return false; }
};

}  // namespace tabulex
