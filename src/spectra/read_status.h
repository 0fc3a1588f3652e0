#pragma once

#include "formats/fields.h"
#include "support/text_file.h"

namespace tabulex {

// Read statuses as the volume 3 messages show them: 0 for a good read, -1 at the end of the
// file, a positive number for any other failure.
inline constexpr int kIoerOk = 0;
inline constexpr int kIoerEndOfFile = -1;
inline constexpr int kIoerReadError = 1;
inline constexpr int kIoerBadField = 2;

inline int ioer_of(ReadStatus status) {
  switch (status) {
    case ReadStatus::ok:
      return kIoerOk;
    case ReadStatus::end_of_file:
      return kIoerEndOfFile;
    case ReadStatus::error:
      break;
  }
  return kIoerReadError;
}

inline int ioer_of(ListStatus status) {
  switch (status) {
    case ListStatus::ok:
      return kIoerOk;
    case ListStatus::end_of_file:
      return kIoerEndOfFile;
    case ListStatus::bad_field:
      return kIoerBadField;
    case ListStatus::read_error:
      break;
  }
  return kIoerReadError;
}

}  // namespace tabulex
