#include "support/opnfil.h"

#include <fcntl.h>

#include "support/case_conversion.h"
#include "support/mesag.h"
#include "support/stop.h"
#include "support/text_util.h"
#include "support/yes_no.h"

namespace tabulex {
namespace {

// Names are shown in messages blank-padded to 60 characters, longer ones whole.
constexpr size_t kShownRequestNameWidth = 60;

// One call's arguments, worked out once so that every mode function sees the same name, place and
// directory.
struct Request {
  int lu;
  std::string name;   // the file name without trailing blanks
  std::string shown;  // the name as messages show it
  int t;              // what to do with an existing output file
  int u;              // whether failures end the run
  Place place;        // where the name points, looked up once per request
  int dirFd;          // the directory the name is relative to
};

void say_about_open(Run& run, const std::string& text) { mesag(run, text, kScreenAndFile); }

void status_line(Run& run, int status) {
  say_about_open(run, "  with run-time error:" + right(status, 6) + system_words(status));
}

// Brings a mode to the six-character form opnfil compares with, first letter capital and the rest
// small: "INPUT" gives "Input ", blank included.
std::string mode_key(std::string_view mode) {
  std::string key = fit(mode, 6);
  lower_case(key);
  if (key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

// The run's own input file is never written over, whatever the control code says.
void refuse_input_file(Run& run, const Request& r) {
  bool input = run.protectedInput.is(run.units, r.place);
  for (const ProtectedInput& component : run.componentInputs) {
    input = input || component.is(run.units, r.place);
  }
  if (input) {
    throw Stop::failure("*Opnfil: Output file would replace the input file: " + r.name + "; Stop");
  }
}

// The unit is taken only after a successful open, so a failure leaves it free and `status` holds
// the system's error number.
bool attach(Run& run, const Request& r, OpenMode mode, int& status) {
  auto file = run.files->open(r.dirFd, r.name, mode, status);
  if (file == nullptr) return false;
  run.units.attach(r.lu, std::move(file), r.place);
  return true;
}

int open_for_read(Run& run, const Request& r) {
  if (!r.place.exists) {
    say_about_open(run, "Opnfil: File to be opened not found: " + r.shown);
    return kOpenNotFound;
  }
  int status = 0;
  if (attach(run, r, OpenMode::read, status)) return kOpenOk;
  say_about_open(run, "*Opnfil: File open unsuccesful, file:" + r.shown);
  status_line(run, status);
  return kOpenFailed;
}

int open_in_out(Run& run, const Request& r) {
  refuse_input_file(run, r);
  int status = 0;
  if (attach(run, r, OpenMode::read_write, status)) return kOpenOk;
  say_about_open(run, "*Opnfil: File open failed, file:" + r.shown);
  status_line(run, status);
  return kOpenFailed;
}

int open_append(Run& run, const Request& r) {
  refuse_input_file(run, r);
  int result = kOpenOk;
  if (!r.place.exists) {
    if (r.u == kKontrlFailureEnds) {
      say_about_open(run, "*Opnfil: Append file missing:" + r.shown);
      throw Stop::failure("Terminating");
    }
    result = kOpenCreatedForAppend;
  }
  int status = 0;
  if (attach(run, r, OpenMode::append, status)) return result;
  say_about_open(run, "*Opnfil: File append failed, file: " + r.shown);
  status_line(run, status);
  return kOpenFailed;
}

// Returns the result code, or -1 when the caller must return at once without the exit trace.
int open_for_write(Run& run, const Request& r) {
  refuse_input_file(run, r);
  if (r.place.exists) {
    const std::string notReplaced =
        "*Opnfil: Output file already exists, and overwrite not requested: " + r.shown;
    if (r.t <= kKontrlKeepOutput) {
      say_about_open(run, notReplaced);
      return kOpenNotReplaced;
    }
    if (r.t == kKontrlAskOutput) {
      if (!yes_no(run, "Output file \"" + r.name + "\" already exists.  Overwrite it?")) {
        if (r.u == kKontrlFailureEnds) throw Stop::failure("Aborting.");
        if (r.u == kKontrlFailureReturns) return -1;
        say_about_open(run, notReplaced);
        return kOpenNotReplaced;
      }
    } else if (r.t != kKontrlReplaceOutput) {
      say_about_open(run, "*Opnfil: Invalid output overwrite option");
      return kOpenFailed;
    }
  }
  int status = 0;
  if (attach(run, r, OpenMode::write, status)) return kOpenOk;
  say_about_open(run, "*Opnfil: Error opening for write: " + r.shown);
  status_line(run, status);
  return kOpenNotReplaced;
}

}  // namespace

void opnfil(Run& run, int lu, std::string_view filnam, std::string_view mode, int kontrl,
            int& opnErr) {
  if (trim_right(filnam) == "Set ktest") {
    run.opnfilTrace = kontrl;
    return;
  }
  if (run.opnfilTrace >= 2) {
    run.console.write_line("  >>In opnfil: lu,kontrl,mode,filnam" + right(lu, 4) +
                           right(kontrl, 4) + ", \"" + std::string(mode) + "\", \"" +
                           std::string(filnam) + "\"");
  }
  Request r{lu,
            std::string(trim_right(filnam)),
            padded(filnam, kShownRequestNameWidth),
            kontrl / kKontrlTens,
            kontrl % kKontrlTens,
            {},
            run.outputDir.fd()};
  std::string key = mode_key(mode);
  // The run's input is read as the user named it; everything else is the run's own file.
  const ProtectedInput* input = nullptr;
  if (key == "Input ") {
    if (!run.protectedInput.empty() && r.name == run.protectedInput.path()) {
      input = &run.protectedInput;
    }
    for (const ProtectedInput& component : run.componentInputs) {
      if (input == nullptr && r.name == component.path()) input = &component;
    }
  }
  if (input != nullptr) {
    r.place = input->place(run.units);
    r.dirFd = AT_FDCWD;
  } else {
    r.place = run.units.place_of(r.name);
  }
  opnErr = kOpenOk;

  if (run.units.unit_of(r.place)) {
    opnErr = kOpenAlreadyOpen;
    say_about_open(run, "*Opnfil: Error - File already open: " + r.shown);
  }
  if (run.units.is_open(lu)) {
    opnErr += kOpenUnitInUse;
    say_about_open(run, "*Opnfil: Unit in use, cannot open file: " + r.shown);
  }
  if (opnErr != kOpenOk) {
    if (r.u == kKontrlFailureEnds) throw Stop::failure("Terminating in opnfil()");
    return;
  }

  if (key == "Input ") {
    opnErr = open_for_read(run, r);
  } else if (key == "In/out") {
    opnErr = open_in_out(run, r);
  } else if (key == "Append") {
    opnErr = open_append(run, r);
  } else if (key == "Output") {
    opnErr = open_for_write(run, r);
    if (opnErr < 0) {
      opnErr = kOpenNotReplaced;
      return;
    }
  } else {
    say_about_open(run, "*Opnfil: Bad mode argument: " + key);
    if (r.u == kKontrlFailureEnds) throw Stop::failure("Terminating");
    opnErr = kOpenFailed;
  }

  if (opnErr > 0 && r.u == kKontrlFailureEnds)
    throw Stop::failure("Terminating in Opnfil on OpenErr");
  if (run.opnfilTrace >= 2)
    run.console.write_line("  <<Leaving opnfil, opnErr=" + right(opnErr, 4));
}

}  // namespace tabulex
