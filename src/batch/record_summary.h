#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/record.h"

namespace tabulex {

// What one record's conversion tells the catalogue, each field as the catalogue writes it.
struct RecordSummary {
  std::string status;  // kConverted, kErrors or kFailed
  std::string volume;
  std::string channels;
  std::string stationChannels;
  std::string points;
  std::string dt;
  std::string outputs;
  std::string message;
  std::string format;   // the reader that read the record ("relmo", "peer", ...); empty when none
  std::string station;  // the line or codes that name the station; empty when unknown
  std::string pgaMax;   // from the measures table the run wrote, when it wrote one
  std::string pgaChannel;
  std::string rotdChannels;  // the RotD pair, when the run wrote its spectra
};

// The summary of a run that returned `exitStatus`, and got to its end when `finished` (counted
// errors let it go on) or stopped, after writing `consoleLines`, read `record` and left the
// files `names` in its folder.
RecordSummary summarize(int exitStatus, bool finished, const std::vector<std::string>& consoleLines,
                        const model::Record& record, const std::vector<std::string>& names);

// The summary as it crosses the pipe from a record's process to the batch, and back.
std::string encode_summary(const RecordSummary& summary);
std::optional<RecordSummary> decode_summary(std::string_view text);

// True for the name of a header file, "ChnNNNvV.Hdr" in any letter case.
bool is_header_name(std::string_view name);

}  // namespace tabulex
