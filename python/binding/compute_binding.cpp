/*
 * Exposes the response, RotD, Fourier and ground-motion computations to Python. Each entry point
 * checks its arguments while holding the GIL and raises ValueError at the first bad one, then
 * releases the GIL for the computation and takes it back to build a dict of results. The checks
 * yield spans over the memory of the argument arrays, which pybind11 keeps alive until the call
 * returns. Periods left out fall back to the default grid.
 */
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "arrays.h"
#include "bindings.h"
#include "fourier/amplitude_spectrum.h"
#include "measures/ground_motion.h"
#include "measures/measures_row.h"
#include "model/stated_units.h"
#include "response/response_spectra.h"
#include "response/spectrum_grid.h"
#include "rotd/rotd_spectra.h"
#include "support/data_kinds.h"

namespace py = pybind11;

namespace tabulex::python {
namespace {

using OptionalArray = std::optional<DoubleArray>;

// Written as !(dt > 0) because a NaN fails every comparison: the negated form rejects it along
// with 0 and negatives, and isfinite then rejects infinity.
void check_interval(double dt) {
  if (!(dt > 0) || !std::isfinite(dt)) {
    throw py::value_error("dt must be a positive number of seconds, not " + std::to_string(dt));
  }
}

// The computations take numbers only: a NaN or infinity has no response.
void check_numbers(std::span<const double> values, const char* what) {
  // Stops at the first NaN or infinity and names its place, counted from 0: {1, 2, NaN} passed as
  // "acc" gives "acc[2] is no number".
  for (size_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) {
      throw py::value_error(std::string(what) + "[" + std::to_string(i) + "] is no number");
    }
  }
  if (values.empty()) throw py::value_error(std::string(what) + " holds no values");
}

// An absent argument gives a copy of the whole kSpectrumPeriods grid; a given one is copied in the
// caller's order, with repeats kept. Period 0 is accepted, while a negative, NaN or infinite one
// raises ValueError, as does an empty array.
std::vector<double> periods_or_default(const OptionalArray& periods) {
  if (!periods) return {kSpectrumPeriods.begin(), kSpectrumPeriods.end()};
  const std::span<const double> given = values_of(*periods, "periods");
  for (double p : given) {
    if (!(p >= 0) || !std::isfinite(p)) {
      throw py::value_error("periods must be seconds >= 0, not " + std::to_string(p));
    }
  }
  if (given.empty()) throw py::value_error("periods holds no values");
  return {given.begin(), given.end()};
}

// The lower end is allowed and the upper is not: 0 and 0.05 pass, while 1, -0.01 and NaN throw. A
// percentage such as 5 throws too.
void check_damping(double d) {
  if (!(d >= 0 && d < 1)) {
    throw py::value_error("a damping is a fraction of critical from 0 to below 1, not " +
                          std::to_string(d));
  }
}

std::vector<double> dampings_or_default(const OptionalArray& dampings) {
  if (!dampings) return {kSpectrumDampings.begin(), kSpectrumDampings.end()};
  const std::span<const double> given = values_of(*dampings, "dampings");
  for (double d : given) check_damping(d);
  if (given.empty()) throw py::value_error("dampings holds no values");
  return {given.begin(), given.end()};
}

// The accelerations checked for the oscillators.
std::span<const double> acceleration_of(const DoubleArray& acc, const char* what, double dt) {
  // values_of comes first because it refuses arrays that are not 1-D, and check_numbers then walks
  // the flat span. The span returned borrows from `acc`.
  const std::span<const double> values = values_of(acc, what);
  check_numbers(values, what);
  check_interval(dt);
  return values;
}

py::dict spectra(const DoubleArray& acc, double dt, const OptionalArray& periodsGiven,
                 const OptionalArray& dampingsGiven) {
  const std::span<const double> values = acceleration_of(acc, "acc", dt);
  const std::vector<double> periods = periods_or_default(periodsGiven);
  const std::vector<double> dampings = dampings_or_default(dampingsGiven);
  ResponseSpectra result;
  {
    // Until the closing brace no Python object may be touched, as other Python threads may run;
    // the inputs are plain spans and vectors. `result` is declared outside so that it outlives the
    // block, since building the dict needs the GIL again.
    py::gil_scoped_release released;
    result = response_spectra(values, dt, periods, dampings);
  }
  py::dict out;
  out["periods"] = new_array(result.periods);
  out["dampings"] = new_array(result.dampings);
  for (SpectrumKind kind : kSpectrumKinds) {
    out[py::str(std::string(spectrum_text(kind)))] = new_table(result.values(kind));
  }
  return out;
}

py::dict rotd(const DoubleArray& acc1, const DoubleArray& acc2, double dt,
              const OptionalArray& periodsGiven, double damping) {
  const std::span<const double> first = acceleration_of(acc1, "acc1", dt);
  const std::span<const double> second = acceleration_of(acc2, "acc2", dt);
  const std::vector<double> periods = periods_or_default(periodsGiven);
  check_damping(damping);
  std::vector<rotd::RotdRow> rows;
  {
    py::gil_scoped_release released;
    // rotd_spectra takes a list of dampings; passing a single one gives one row per period, so the
    // columns below line up with the periods.
    const double dampings[] = {damping};
    rows = rotd::rotd_spectra(first, second, dt, periods, dampings);
  }
  // Turns rows into columns: the argument picks a member of RotdRow, which is collected from each
  // row in turn, so index i means the same period in all the arrays of the dict.
  const auto column = [&](double rotd::RotdRow::*field) {
    std::vector<double> values;
    values.reserve(rows.size());
    for (const rotd::RotdRow& row : rows) values.push_back(row.*field);
    return new_array(values);
  };
  py::dict out;
  out["periods"] = column(&rotd::RotdRow::period);
  out["rotd50_psa"] = column(&rotd::RotdRow::rotd50_psa);
  out["rotd100_psa"] = column(&rotd::RotdRow::rotd100_psa);
  out["rotd100_angle"] = column(&rotd::RotdRow::rotd100_angle);
  out["gm_psa"] = column(&rotd::RotdRow::gm_psa);
  out["rotd50_sd"] = column(&rotd::RotdRow::rotd50_sd);
  out["rotd100_sd"] = column(&rotd::RotdRow::rotd100_sd);
  return out;
}

py::dict fourier_spectrum(const DoubleArray& acc, double dt) {
  const std::span<const double> values = acceleration_of(acc, "acc", dt);
  fourier::AmplitudeSpectrum result;
  {
    py::gil_scoped_release released;
    result = fourier::amplitude_spectrum(values, dt);
  }
  py::dict out;
  out["frequencies"] = new_array(result.frequencies);
  out["amplitudes"] = new_array(result.amplitudes);
  out["smoothed"] = new_array(result.smoothed);
  return out;
}

// The values brought to cm and s as the command line brings a channel's before its measures.
std::vector<double> in_cm(std::span<const double> values, const std::string& units,
                          SectionKind kind) {
  // The result is a copy even when the factor is 1, so scaling never writes into the caller's
  // NumPy array. A factor of 100 would turn {0.5, 2} into {50, 200}.
  const double factor = model::cm_factor(units, kind);
  std::vector<double> out(values.begin(), values.end());
  if (factor != 1) {
    for (double& v : out) v *= factor;
  }
  return out;
}

// The peak of a velocity or displacement; NaN where a value is no number, as the measures table
// leaves the column empty then.
double peak_of(const std::vector<double>& values) {
  // One NaN or infinity makes the whole peak NaN; the scan comes first so that peak_value sees
  // finite numbers only.
  for (double v : values) {
    if (!std::isfinite(v)) return NAN;
  }
  return peak_value(values);
}

py::dict measures(const DoubleArray& acc, double dt, const OptionalArray& vel,
                  const OptionalArray& dis, const std::string& units) {
  static const std::vector<std::string> kUnits = {"cm", "mm", "m", "in", "ft", "g"};
  // Tested before the arrays are looked at, so an unknown unit is reported even when `acc` is bad
  // as well. The match is exact: "CM" is refused.
  if (std::find(kUnits.begin(), kUnits.end(), units) == kUnits.end()) {
    throw py::value_error("units must be one of cm, mm, m, in, ft, g; not \"" + units + "\"");
  }
  const std::vector<double> a =
      in_cm(acceleration_of(acc, "acc", dt), units, SectionKind::acceleration);
  // Unlike `acc`, these two are checked for shape only: a NaN in them raises nothing and ends as a
  // NaN peak. They are copied out of the Python arrays before the GIL is released.
  std::optional<std::vector<double>> v, d;
  if (vel) v = in_cm(values_of(*vel, "vel"), units, SectionKind::velocity);
  if (dis) d = in_cm(values_of(*dis, "dis"), units, SectionKind::displacement);
  AccelerationMeasures found;
  // The peaks stay NaN when `vel` or `dis` is not given, so a missing input and one with a bad
  // value look alike in the result.
  double housner = 0, pgv = NAN, pgd = NAN;
  {
    py::gil_scoped_release released;
    found = acceleration_measures(a, dt);
    housner = housner_intensity(a, dt);
    if (v) pgv = peak_of(*v);
    if (d) pgd = peak_of(*d);
  }
  py::dict out;
  out["pga"] = found.pga;
  out["pga_time"] = found.pga_time;
  out["pgv"] = pgv;
  out["pgd"] = pgd;
  out["arias_intensity"] = found.arias;
  out["d5_75"] = found.d5_75;
  out["d5_95"] = found.d5_95;
  out["cav"] = found.cav;
  out["housner_si"] = housner;
  return out;
}

}  // namespace

void bind_compute(py::module_& m) {
  m.def("spectra", &spectra, py::arg("acc"), py::arg("dt"), py::arg("periods") = py::none(),
        py::arg("dampings") = py::none(),
        R"doc(Response spectra of the ground acceleration `acc` sampled every `dt` seconds.

Returns a dict: "periods" (s), "dampings" (fractions of critical), and "Sa", "Sv", "Sd",
"PSV", "PSA", each an array of shape (dampings, periods), in the units of `acc` (cm/s2 gives
cm/s and cm). The defaults are the command line's grid: 91 periods from 0.04 s to 13 s and
dampings 0, 0.02, 0.05, 0.10, 0.20. Period 0 is the ground itself. The same doubles as the
command line's `spectra` files.)doc");
  m.def("rotd", &rotd, py::arg("acc1"), py::arg("acc2"), py::arg("dt"),
        py::arg("periods") = py::none(), py::arg("damping") = 0.05,
        R"doc(RotD50, RotD100 and the geometric mean of a horizontal pair at one damping.

`acc1` and `acc2` are taken over their common samples. Returns a dict of arrays, one value
per period: "periods", "rotd50_psa", "rotd100_psa", "rotd100_angle" (degrees from `acc1`
towards `acc2`), "gm_psa", "rotd50_sd", "rotd100_sd"; PSA in the units of the acceleration.)doc");
  m.def("fourier", &fourier_spectrum, py::arg("acc"), py::arg("dt"),
        R"doc(The Fourier amplitude spectrum of `acc` sampled every `dt` seconds.

Returns a dict of arrays: "frequencies" (Hz, from 0.1 Hz to the Nyquist frequency, evenly
spaced in log), "amplitudes" (|sum x_n exp(-2 pi i f n dt)| dt) and "smoothed" (the
Konno-Ohmachi smoothing, b = 40), in the units of `acc` times seconds.)doc");
  m.def("measures", &measures, py::arg("acc"), py::arg("dt"), py::arg("vel") = py::none(),
        py::arg("dis") = py::none(), py::arg("units") = "cm",
        R"doc(The ground-motion measures of an acceleration, as the measures table has them.

`units` is the unit of length of the values ("cm", "mm", "m", "in", "ft", or "g" for an
acceleration in units of gravity); the values are brought to cm and s first, as the command
line brings a channel's. Returns a dict: "pga" (cm/s2), "pga_time" (s), "pgv" (cm/s, from
`vel`; NaN without it), "pgd" (cm, from `dis`), "arias_intensity" (cm/s), "d5_75" and
"d5_95" (s), "cav" (cm/s), "housner_si" (cm).)doc");
  m.attr("measure_columns") =
      py::cast(std::vector<std::string>(kMeasureColumns.begin(), kMeasureColumns.end()));
}

}  // namespace tabulex::python
