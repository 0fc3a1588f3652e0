#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tabulex {

// Status words of the catalogue.
inline constexpr const char* kConverted = "converted";     // the single run would exit 0
inline constexpr const char* kErrors = "errors";           // it finished with counted errors
inline constexpr const char* kFailed = "failed";           // it stopped (or crashed)
inline constexpr const char* kNotRecord = "not a record";  // no volume word on the first line
inline constexpr const char* kUnchanged = "unchanged";     // converted before, same file and words

// One row of the catalogue: every field as it is written (numbers already as text), so a row
// read back from an earlier batch is written again unchanged.
struct CatalogueRow {
  std::string input;            // the input's path as the batch reached it
  std::string folder;           // relative to the output folder; empty for no record
  std::string status;           // one of the status words
  std::string volume;           // 0 to 3
  std::string channels;         // how many channels
  std::string stationChannels;  // station channel numbers, space-separated, in file order
  std::string points;           // values (film: pairs; volume 3: periods) per channel, likewise
  std::string dt;               // sampling interval of the first channel, seconds
  std::string outputs;          // the files written beside the log and header files
  std::string message;          // the stop message, or the first error message
  std::string seconds;          // wall time of the conversion
  std::string size;             // the input's size in bytes ...
  std::string mtime;            // ... and modification time (UTC, nanoseconds) when converted
  std::string words;            // the option words given, space-separated
  std::string format;           // the reader that read the record ("relmo", "peer", ...)
  std::string station;          // the line or codes that name the station
  std::string pgaMax;           // the largest pga of its measures table, cm/s2 ...
  std::string pgaChannel;       // ... and the station channel it is on
  std::string rotdChannels;     // the station channels of its RotD pair, space-separated
};

// The header row, in the order the fields are written.
const std::vector<std::string>& catalogue_columns();

// The whole catalogue text, a header row first.
std::string catalogue_text(const std::vector<CatalogueRow>& rows);

// The rows of an earlier batch's catalogue by input. Empty when the file is missing or is not a
// catalogue (then every record is converted again, which is always safe).
std::map<std::string, CatalogueRow> read_catalogue(const std::filesystem::path& path);

// Writes the catalogue through a temporary file in the same folder and a rename, so a reader
// (or an interrupted batch) always finds a whole catalogue. Returns an empty string on success,
// otherwise what went wrong.
std::string write_catalogue(const std::filesystem::path& path,
                            const std::vector<CatalogueRow>& rows);

}  // namespace tabulex
