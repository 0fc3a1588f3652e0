#pragma once

#include <string>
#include <string_view>

#include "formats/volume3_layout.h"

namespace tabulex {

// One spectrum of a volume 3 file as read: for each of 3 channels, 5 dampings and 100 periods
// the 10-column value text, never converted to a number. An entry never read is 10 blanks.
class SpectrumTable {
 public:
  SpectrumTable() : text_(kEntries * kV3ValueWidth, ' ') {}

  // Entry of channel `chn`, damping `dmp` and period `prd`, all counted from 0.
  std::string_view at(int chn, int dmp, int prd) const {
    return std::string_view(text_).substr(offset(chn, dmp, prd), kV3ValueWidth);
  }
  // Stores `value` blank-padded or cut to 10 columns.
  void set(int chn, int dmp, int prd, std::string_view value) {
    std::string field(value.substr(0, kV3ValueWidth));
    field.resize(kV3ValueWidth, ' ');
    text_.replace(offset(chn, dmp, prd), kV3ValueWidth, field);
  }

 private:
  static constexpr size_t kEntries = size_t{kV3Channels} * kV3MaxDamps * kV3SectionValues;
  static size_t offset(int chn, int dmp, int prd) {
    return ((size_t(chn) * kV3MaxDamps + size_t(dmp)) * kV3SectionValues + size_t(prd)) *
           kV3ValueWidth;
  }

  std::string text_;
};

}  // namespace tabulex
