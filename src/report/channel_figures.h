#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/record.h"
#include "plot/envelope.h"
#include "plot/figure.h"

namespace tabulex::report {

// The drawings of one channel. The figures point into the channel's values, which must outlive
// them.

// The data sections of a digital channel stacked against time (volume 2: acceleration,
// velocity, displacement), or a film channel's pairs at their own times; none when the channel
// holds no values. `envelopes[s]`, when given and not null, is what section s is drawn from
// instead of its values.
std::optional<plot::Figure> trace_figure(const model::Channel& channel, const std::string& length,
                                         std::span<const plot::Envelope* const> envelopes = {});

// The channel's spectra on log-log axes against the period, one panel per kind (Sa, Sv, Sd,
// PSV), one curve per damping, with a legend; none when it has no spectra.
std::optional<plot::Figure> spectra_figure(const model::Channel& channel,
                                           const std::string& length);

// "5 %" for a damping of 0.05.
std::string damping_name(double damping);

}  // namespace tabulex::report
