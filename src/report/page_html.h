#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/record.h"
#include "report/page_sink.h"
#include "report/pair_and_fourier_figures.h"

namespace tabulex::report {

// The record's page as one self-contained HTML document (inline style and SVG drawings, no
// script, no other file): a title block with the file, volume, channel count and the header
// lines that name the station and the event; the counted errors, when there are any; a table of
// the channels; the measures, when given; then each channel's drawings, the panels of one kind
// on one value scale. Every text from the record is escaped.
std::string record_page_html(const model::Record& record, const MeasuresRows* measures = nullptr);

// The same page in parts, in order, each handed to `put` as soon as it is made, so that the page
// of a large record is never held whole. The sections that `envelopes` holds (when given) are
// drawn and counted from their envelopes. What `extras` holds is shown too: the measures under
// the table of channels, the horizontal pair's spectra in a section of their own after them, each
// channel's Fourier amplitude after its other drawings.
void record_page_html(const model::Record& record, const Envelopes* envelopes,
                      const std::function<void(std::string_view)>& put,
                      const PageExtras* extras = nullptr);

}  // namespace tabulex::report
