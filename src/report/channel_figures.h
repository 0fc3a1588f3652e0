#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/record.h"
#include "plot/envelope.h"
#include "plot/figure.h"
#include "report/page_sink.h"

namespace tabulex::report {

// The drawings of one channel. The figures point into the channel's values, which must outlive
// them.

// The least and greatest value of each kind of trace ("A", "V", "D", "A1", "Sa", ...) over all
// channels of a record, positive values alone for the spectra (drawn on log axes): the scale
// that the panels of one kind share on a page, so that components compare at a glance.
using ValueScales = std::map<std::string, std::pair<double, double>>;
ValueScales value_scales(const model::Record& record, const Envelopes* envelopes);

// The scale of `kind` widened to take in `values` (their positive ones alone for a log axis).
void widen_scale(ValueScales& scales, const std::string& kind, std::span<const double> values,
                 bool positiveOnly = false);

// Sets the panel's value axis to the scale of `kind`, when `scales` holds one.
void use_scale(plot::Panel& panel, const ValueScales* scales, const std::string& kind);

// The data sections of a digital channel stacked against time (volume 2: acceleration,
// velocity, displacement), or a film channel's pairs at their own times; none when the channel
// holds no values. `envelopes[s]`, when given and not null, is what section s is drawn from
// instead of its values.
// `scales`, when given, sets each panel's value axis.
std::optional<plot::Figure> trace_figure(const model::Channel& channel, const std::string& length,
                                         std::span<const plot::Envelope* const> envelopes = {},
                                         const ValueScales* scales = nullptr);

// The channel's spectra on log-log axes against the period, one panel per kind (Sa, Sv, Sd,
// PSV), one curve per damping in the damping's own colour (plot::damping_colours), with a legend
// titled "damping"; none when it has no spectra.
std::optional<plot::Figure> spectra_figure(const model::Channel& channel, const std::string& length,
                                           const ValueScales* scales = nullptr);

// "5 %" for a damping of 0.05.
std::string damping_name(double damping);

}  // namespace tabulex::report
