/*
 * Appends response spectra to a record's channels and then writes them out, in two passes. A
 * record of volume 3, or one where no channel has an acceleration section, ends with a single line
 * giving the reason. Otherwise the first pass computes channel by channel, and the second regroups
 * the tables by kind, so that one file gathers the same kind from every channel computed.
 */
#include "response/record_spectra.h"

#include <algorithm>

#include "response/acceleration.h"
#include "response/computed_spectra_file.h"
#include "response/response_spectra.h"
#include "response/spectrum_grid.h"
#include "support/mesag.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

void say_about_spectra(Run& run, const std::string& text) { mesag(run, text, kScreenAndFile); }

// One line for a record that holds no acceleration at a constant interval.
void say_not_applicable(Run& run, const model::Record& record, const std::string& name) {
  const std::string lead = "*spectra does not apply to " + name + ": ";
  if (record.volume == 0) {
    say_about_spectra(run, lead + "volume 0 holds no acceleration");
  } else if (record.volume == 3) {
    say_about_spectra(run, lead + "volume 3 holds spectra already");
  } else if (std::any_of(record.channels.begin(), record.channels.end(),
                         [](const model::Channel& channel) { return channel.film; })) {
    say_about_spectra(run, lead + "film channels have no constant interval");
  } else {
    // A velocity or displacement file of a format that keeps one quantity to a file.
    say_about_spectra(run, lead + "it holds no acceleration");
  }
}

// Lists only film channels without an acceleration section, since one that has a section is
// computed like any other. Empty when there are none, which keeps the caller silent.
std::string film_channel_list(const model::Record& record) {
  std::string list;
  for (const model::Channel& channel : record.channels) {
    if (channel.film && acceleration_section(channel) == nullptr) {
      if (!list.empty()) list += ", ";
      list += std::to_string(channel.staChn);
    }
  }
  return list;
}

bool computes(const model::Record& record) {
  // Comes before the channel test, so a volume 3 record is turned down even if a channel has an
  // acceleration section.
  if (record.volume == 3) return false;
  for (const model::Channel& channel : record.channels) {
    if (acceleration_section(channel) != nullptr) return true;
  }
  return false;
}

}  // namespace

void add_record_spectra(Run& run, model::Record& record, std::string_view filnam,
                        const SpectrumGrid& grid) {
  if (record.channels.empty()) return;
  const std::string name(trim_right(filnam));
  if (!computes(record)) {
    say_not_applicable(run, record, name);
    return;
  }
  const std::string films = film_channel_list(record);
  if (!films.empty()) {
    say_about_spectra(
        run, "*spectra skips the film channels of " + name + " (no constant interval): " + films);
  }
  // These pointers stay valid because `record.channels` neither grows nor shrinks below.
  std::vector<model::Channel*> done;
  for (model::Channel& channel : record.channels) {
    const model::Section* acc = acceleration_section(channel);
    if (acc == nullptr) continue;
    if (const auto why = unusable_values(*acc)) {
      say_about_spectra(run, "*No spectra for channel " + std::to_string(channel.staChn) + " of " +
                                 name + ": " + *why);
      // The channel stays out of `done`, so the second pass never indexes tables it did not get.
      continue;
    }
    const ResponseSpectra spectra =
        response_spectra(acc->values, acc->dt, grid.periods, grid.dampings);
    for (SpectrumKind kind : kSpectrumKinds) channel.spectra.push_back(spectra.table(kind));
    done.push_back(&channel);
  }
  // Each channel's new tables are its last ones, in the order of kSpectrumKinds.
  const size_t kinds = kSpectrumKinds.size();
  for (size_t k = 0; k < kinds; ++k) {
    std::vector<ChannelSpectrum> columns;
    for (const model::Channel* channel : done) {
      // With five kinds, a channel that already held 2 tables now has 7, and k = 0 picks index 7 -
      // 5 + 0 = 2, its first new one. The address is taken only after all appending is over, as a
      // later push_back could move the tables.
      columns.push_back({channel->staChn, &channel->spectra[channel->spectra.size() - kinds + k]});
    }
    write_computed_spectra_file(run, kSpectrumKinds[k], columns, filnam, record.stem);
  }
}

}  // namespace tabulex
