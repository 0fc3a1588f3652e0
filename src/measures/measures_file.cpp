/*
 * Works out a row of measures per channel, gathers the rows into one CSV text and writes that text
 * in a single call after the last row. A row goes both into the text and into the returned list,
 * so the two agree. A channel with a problem is logged but keeps its row; a record without
 * channels writes no file.
 */
#include "measures/measures_file.h"

#include "formats/csv.h"
#include "measures/measures_row.h"
#include "support/mesag.h"
#include "support/text_output.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

constexpr std::string_view kFileEnding = "measures.csv";

}  // namespace

std::vector<std::vector<std::string>> write_record_measures(Run& run, const model::Record& record,
                                                            std::string_view filnam) {
  std::vector<std::vector<std::string>> rows;
  if (record.channels.empty()) return rows;
  const std::string name(trim_right(filnam));
  std::string text = csv_record({kMeasureColumns.begin(), kMeasureColumns.end()});
  for (const model::Channel& channel : record.channels) {
    std::optional<std::string> problem;
    rows.push_back(measures_row(channel, problem));
    text += csv_record(rows.back());
    if (problem) {
      mesag(run,
            "*No measures for channel " + std::to_string(channel.staChn) + " of " + name + ": " +
                *problem,
            kScreenAndFile);
    }
  }

  // The record's own stem wins over filnam: stem "ab" gives "ab.measures.csv".
  const std::string prefix = record.stem.empty() ? prefix_through_dot(filnam) : record.stem + ".";
  const std::string fileName = prefix + std::string(kFileEnding);
  write_output_text(run, "measures file", {fileName, text, ""},
                    " File " + fileName + " prepared with" +
                        right((long long)record.channels.size(), 3) +
                        " rows of measures, one per channel.");
  return rows;
}

}  // namespace tabulex
