#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "staging/value_sink.h"
#include "support/run.h"
#include "support/text_file.h"

namespace tabulex {

// Converts the volume 3 file open as `in` (three channel blocks), reading on from where `in`
// stands: `firstLine` is the file's first line when it has been read already, and nullopt when
// `in` stands at the first line. Writes each channel's header file "ChnNNNv3.Hdr" as soon as the
// channel is read, then, after all three, the spectra files of the spectra present, in the order
// Sa, Sv, Sd, PSV, named after `filnam`. Returns when the conversion is complete; every failure
// ends the run with exit status 1. `ktest` 1, 2 and 3 add console traces. Each channel read goes
// to `sink` too, when one is given.
void vol3_tabulex(Run& run, TextFile& in, const std::optional<std::string>& firstLine,
                  std::string_view filnam, int ktest, ValueSink* sink = nullptr);

}  // namespace tabulex
