#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace tabulex::fourier {

// The grid of an amplitude spectrum: from this frequency (Hz) up to the Nyquist frequency, evenly
// spaced in log, at least this many frequencies a decade (both ends on the grid).
inline constexpr double kLowestFrequency = 0.1;
inline constexpr int kPerDecade = 100;

// The bandwidth of the Konno-Ohmachi window: W = (sin(b log10(f/fc)) / (b log10(f/fc)))^4.
inline constexpr double kKonnoOhmachiB = 40;

// The transform length for `n` samples: the smallest even product of powers of 2, 3 and 5 at
// least 1.5 n. The record then fills at most two thirds of the transform, so its spectrum is
// sampled at least 1.5 times as finely as its duration needs, and the value between two bins
// follows from a short band-limited interpolation.
size_t padded_length(size_t n);

// The discrete Fourier transform X_k = sum x_n e^(-2 pi i k (n - c) / M), k = 0 .. M/2, of the
// samples zero-padded to M = padded_length(n), taken about the middle sample c = n / 2 (a phase
// only: |X_k| is that of the transform taken from the first sample, and the spectrum turns
// slowly enough between bins to be interpolated).
std::vector<std::complex<double>> half_spectrum(std::span<const double> samples);

// The grid frequencies for the interval `dt`: from kLowestFrequency to 1 / (2 dt), ceil(kPerDecade
// * decades) + 1 of them evenly spaced in log. Empty when the Nyquist frequency is not above
// kLowestFrequency.
std::vector<double> log_frequencies(double dt);

// The Konno-Ohmachi smoothing of the amplitudes `amplitudes[i]` at the frequencies
// `frequencies[i]` (> 0, increasing), evaluated at each of `centres` (increasing): sum W A / sum
// W over the frequencies within a decade of the centre (NaN when there is none). The frequencies
// are gathered in cells a thousandth of a decade wide (their amplitudes summed, at their mean
// frequency), over which the window changes by under 2e-4 of its peak; the loop over the centres is
// the inner one, so it runs on vector registers.
std::vector<double> konno_ohmachi(std::span<const double> frequencies,
                                  std::span<const double> amplitudes,
                                  std::span<const double> centres, double b = kKonnoOhmachiB);

struct AmplitudeSpectrum {
  std::vector<double> frequencies;  // log_frequencies(dt)
  std::vector<double> amplitudes;   // |sum x_n e^(-2 pi i f n dt)| dt at each frequency
  std::vector<double> smoothed;     // the transform's bin amplitudes smoothed at each frequency
};

// The Fourier amplitude spectrum of `acc` sampled at `dt` seconds (> 0, no NaN in `acc`): the
// amplitude at each grid frequency interpolated from half_spectrum() with a windowed sinc (off the
// direct sum by about 1e-4 of the largest amplitude at most), and the bins' amplitudes
// Konno-Ohmachi smoothed (b = 40).
AmplitudeSpectrum amplitude_spectrum(std::span<const double> acc, double dt);

}  // namespace tabulex::fourier
