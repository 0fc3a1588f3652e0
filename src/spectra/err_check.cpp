/*
 * Turns a status other than the expected one into a message and, if asked, into the end of the run
 * by a thrown Stop.
 */
#include "spectra/err_check.h"

#include <string>

#include "support/mesag.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// The message is composed in a buffer of this many columns.
constexpr size_t kMessageWidth = 82;

std::string err_check_message(int ioer, int expected, std::string_view text) {
  std::string message(trim_right(text));
  message += " =" + right(ioer, 5) + ", should be =" + right(expected, 5);
  // The fixed part takes 25 columns with 5-column numbers, so a trimmed text of up to 57 fits.
  if (message.size() > kMessageWidth) return "Error writing err msg in err_check";
  return message;
}

}  // namespace

void err_check(Run& run, int ioer, int expected, std::string_view text, std::string_view action) {
  if (ioer == expected) return;
  mesag(run, err_check_message(ioer, expected, text), kScreenAndFile);
  if (trim_right(action) == "stop") throw Stop::failure("Stopping..");
}

}  // namespace tabulex
