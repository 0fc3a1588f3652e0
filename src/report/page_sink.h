#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

#include "driver/record_sink.h"
#include "plot/envelope.h"

namespace tabulex::report {

// The long sections a page draws from their envelopes, by channel and section index in the
// record.
using Envelopes = std::map<std::pair<size_t, size_t>, plot::Envelope>;

// The envelope of section `section` of channel `channel`; null when it is drawn from its values.
const plot::Envelope* envelope_of(const Envelopes* envelopes, size_t channel, size_t section);

// The sink for a page alone: it fills the record like the record's sink, except that a long
// section keeps its envelope instead of its values (which stay empty), so that the memory a
// drawing takes does not grow with the record. With `wholeAcceleration`, the ground acceleration
// (sections "A" and "A1") keeps every value all the same, for the capabilities that work on it
// alone (the RotD and Fourier spectra): the velocity and displacement cost no more than a page.
class PageSink : public RecordSink {
 public:
  explicit PageSink(model::Record& record, bool wholeAcceleration = false)
      : RecordSink(record), wholeAcceleration_(wholeAcceleration) {}

  void section(const SectionStart& start) override;
  void values(const ValueBlock& block) override;
  void section_end() override;

  const Envelopes& envelopes() const { return envelopes_; }
  Envelopes& envelopes() { return envelopes_; }

 private:
  bool wholeAcceleration_ = false;
  Envelopes envelopes_;
  std::optional<plot::EnvelopeKeeper> keeper_;  // while a long section is read
};

}  // namespace tabulex::report
