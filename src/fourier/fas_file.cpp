/*
 * Turns one record into a CSV table of Fourier spectra, with a row per frequency and two columns
 * per channel taken. write_fas_csv first picks and checks the channels, stopping at the first
 * fault with `error` set and `text` still empty, and computes spectra only once all have passed.
 * The spectra are all made from the same interval, so they share one frequency grid and a single
 * frequency column serves them all.
 */
#include "fourier/fas_file.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "fourier/amplitude_spectrum.h"

namespace tabulex::fourier {
namespace {

// The ground acceleration at a constant interval: that of a corrected channel, or the
// uncorrected acceleration of a digital volume 1 channel.
const model::Section* acceleration(const model::Channel& channel) {
  if (channel.film) return nullptr;
  if (const model::Section* s = channel.section(SectionKind::acceleration)) return s;
  return channel.section(SectionKind::uncorrected);
}

// Seven significant digits with sign and exponent, as in -1.234567e-308, take 14 characters, so
// the buffer cannot run out and the conversion's error code is not looked at.
std::string number(double value) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  return std::string(buffer, result.ptr);
}

// Pads to three digits and never cuts: 7 gives A_ch007, 1234 gives A_ch1234.
std::string channel_heading(int staChn) {
  std::string digits = std::to_string(staChn);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "A_ch" + digits;
}

std::string unusable(const model::Section& section) {
  // Negating the comparison also turns away a NaN interval, for which `dt <= 0` would be false.
  if (!(section.dt > 0) || !std::isfinite(section.dt)) return "an interval that is not positive";
  for (size_t i = 0; i < section.values.size(); ++i) {
    if (!std::isfinite(section.values[i])) {
      return "value " + std::to_string(i + 1) + " that is no number";
    }
  }
  return {};
}

}  // namespace

CsvText write_fas_csv(const model::Record& record) {
  CsvText out;
  out.name = record.stem + ".fas.csv";
  const std::string who = "*No Fourier spectra of " + record.input + ": ";
  std::vector<const model::Channel*> channels;
  for (const model::Channel& channel : record.channels) {
    const model::Section* acc = acceleration(channel);
    if (!acc) continue;
    if (const std::string why = unusable(*acc); !why.empty()) {
      out.error = who + "channel " + std::to_string(channel.staChn) + " has " + why;
      return out;
    }
    if (!channels.empty() && acceleration(*channels.front())->dt != acc->dt) {
      out.error = who + "channels " + std::to_string(channels.front()->staChn) + " and " +
                  std::to_string(channel.staChn) + " have different intervals";
      return out;
    }
    channels.push_back(&channel);
  }
  if (channels.empty()) {
    out.error = who + "it has no acceleration at a constant interval";
    return out;
  }
  const double dt = acceleration(*channels.front())->dt;
  // At 5 s a sample, for instance, the Nyquist frequency is 0.1 Hz and the grid is empty.
  if (log_frequencies(dt).empty()) {
    out.error = who + "its Nyquist frequency is not above " + number(kLowestFrequency) + " Hz";
    return out;
  }
  std::vector<AmplitudeSpectrum> spectra;
  std::string& text = out.text;
  text = "frequency";
  for (const model::Channel* channel : channels) {
    spectra.push_back(amplitude_spectrum(acceleration(*channel)->values, dt));
    const std::string heading = channel_heading(channel->staChn);
    text += "," + heading + "," + heading + "_smoothed";
  }
  text += '\n';
  // Amplitudes and smoothed values have one entry per grid frequency, so `i` is in range for each
  // spectrum.
  const std::vector<double>& frequencies = spectra.front().frequencies;
  for (size_t i = 0; i < frequencies.size(); ++i) {
    text += number(frequencies[i]);
    for (const AmplitudeSpectrum& s : spectra) {
      text += ',' + number(s.amplitudes[i]) + ',' + number(s.smoothed[i]);
    }
    text += '\n';
  }
  return out;
}

}  // namespace tabulex::fourier
