/*
 * Decides for each section whether its numbers are stored in the record or reduced to an envelope
 * while they are read. The calls must come in the order section, values, section_end: keeper_ is
 * set only while a reduced section is open, and its presence tells values where a block goes.
 */
#include "report/page_sink.h"

namespace tabulex::report {

const plot::Envelope* envelope_of(const Envelopes* envelopes, size_t channel, size_t section) {
  if (envelopes == nullptr) return nullptr;
  const auto found = envelopes->find({channel, section});
  return found == envelopes->end() ? nullptr : &found->second;
}

void PageSink::section(const SectionStart& start) {
  const bool acceleration =
      start.kind == SectionKind::acceleration || start.kind == SectionKind::uncorrected;
  if (!plot::drawn_from_envelope(start.count, start.dt) || (wholeAcceleration_ && acceleration)) {
    return RecordSink::section(start);
  }
  model::Channel& channel = current();
  model::Section& section = channel.sections.emplace_back();
  section.kind = start.kind;
  section.dt = start.dt;
  section.count = start.count;
  // Taken after the section is appended, so the sizes less one are its own indexes: {0, 0} for the
  // first section of the first channel.
  const std::pair<size_t, size_t> at{record().channels.size() - 1, channel.sections.size() - 1};
  keeper_.emplace(envelopes_[at], start.count, start.dt);
}

void PageSink::values(const ValueBlock& block) {
  if (!keeper_) return RecordSink::values(block);
  keeper_->add(block.digits, block.decimals);
}

void PageSink::section_end() {
  if (keeper_) keeper_->finish();
  keeper_.reset();
}

}  // namespace tabulex::report
