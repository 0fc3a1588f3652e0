#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/record.h"
#include "report/page_sink.h"

namespace tabulex::report {

// A record's measures as its measures table holds them: a row per channel, the columns of
// measures/measures_row.h.
using MeasuresRows = std::vector<std::vector<std::string>>;

// The record's page as one self-contained HTML document (inline style and SVG drawings, no
// script, no other file): a title block with the file, volume, channel count and the header
// lines that name the station and the event; the counted errors, when there are any; a table of
// the channels; the measures, when given; then each channel's drawings, the panels of one kind
// on one value scale. Every text from the record is escaped.
std::string record_page_html(const model::Record& record, const MeasuresRows* measures = nullptr);

// The same page in parts, in order, each handed to `put` as soon as it is made, so that the page
// of a large record is never held whole. The sections that `envelopes` holds (when given) are
// drawn and counted from their envelopes.
void record_page_html(const model::Record& record, const Envelopes* envelopes,
                      const std::function<void(std::string_view)>& put,
                      const MeasuresRows* measures = nullptr);

}  // namespace tabulex::report
