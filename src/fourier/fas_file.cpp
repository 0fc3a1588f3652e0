/*
 * Picks out a record's acceleration channels, checks that they can share one frequency grid,
 * computes a spectrum for each and lays them out as CSV columns. A failed check returns its
 * message in `error` before any spectrum is computed, and the CSV step passes that message on in
 * place of a table. The spectra point into the record's channel list, so the record must outlive
 * them with that list unchanged.
 */
#include "fourier/fas_file.h"

#include <cmath>
#include <vector>

#include "formats/csv.h"
#include "response/acceleration.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex::fourier {

FourierSpectra fourier_spectra(const model::Record& record) {
  FourierSpectra out;
  const std::string who = "*No Fourier spectra of " + record.input + ": ";
  std::vector<const model::Channel*> channels;
  for (const model::Channel& channel : record.channels) {
    const model::Section* acc = acceleration_section(channel);
    if (!acc) continue;
    if (const std::optional<std::string> why = unusable_values(*acc)) {
      out.error = who + "channel " + std::to_string(channel.staChn) + ": " + *why;
      return out;
    }
    // The match is exact, since one frequency column serves every channel: intervals of 0.005 s
    // and 0.01 s would end their grids at 100 Hz and 50 Hz.
    if (!channels.empty() && acceleration_section(*channels.front())->dt != acc->dt) {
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
  const double dt = acceleration_section(*channels.front())->dt;
  // Reached from an interval of 5 s upwards: 0.5 / 5 = 0.1 Hz, which is not above the lowest grid
  // frequency.
  if (log_frequencies(dt).empty()) {
    out.error =
        who + "its Nyquist frequency is not above " + general_text(kLowestFrequency) + " Hz";
    return out;
  }
  for (const model::Channel* channel : channels) {
    out.channels.push_back(
        {channel, amplitude_spectrum(acceleration_section(*channel)->values, dt)});
  }
  return out;
}

CsvText fas_csv(const model::Record& record, const FourierSpectra& spectra) {
  CsvText out;
  out.name = record.stem + ".fas.csv";
  if (!spectra.error.empty()) {
    out.error = spectra.error;
    return out;
  }
  std::vector<std::string> fields = {"frequency"};
  for (const ChannelFourier& c : spectra.channels) {
    const std::string heading = "A_ch" + three_digits(c.channel->staChn);
    fields.push_back(heading);
    fields.push_back(heading + "_smoothed");
  }
  out.text = csv_record(fields);
  // Needs at least one channel, which fourier_spectra() ensures whenever it leaves `error` empty.
  const std::vector<double>& frequencies = spectra.channels.front().spectrum.frequencies;
  for (size_t i = 0; i < frequencies.size(); ++i) {
    fields = {general_text(frequencies[i])};
    for (const ChannelFourier& c : spectra.channels) {
      fields.push_back(general_text(c.spectrum.amplitudes[i]));
      fields.push_back(general_text(c.spectrum.smoothed[i]));
    }
    out.text += csv_record(fields);
  }
  return out;
}

CsvText write_fas_csv(const model::Record& record) {
  return fas_csv(record, fourier_spectra(record));
}

}  // namespace tabulex::fourier
