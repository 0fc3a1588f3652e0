#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/console.h"
#include "support/file_opener.h"
#include "support/nextlu.h"
#include "support/output_dir.h"
#include "support/protected_input.h"
#include "support/read_place.h"
#include "support/units.h"

namespace tabulex {

// State of the message routine, kept from call to call for the run.
struct MesagState {
  int lu = -1;     // log unit; 3 or less means no log file is known
  int luErr = -1;  // unit reserved for "_error.msg"
  int ktest = 0;   // the routine's own trace level ("Set ktest")
  std::string lineBuf = std::string(139, ' ');
  int nextCol = 1;
  bool firstCall = true;
  bool outFileSet = false;
  bool openingErrorFile = false;  // guards against re-entry while "_error.msg" gets its unit
};

// State of the error counter, kept for the run.
struct NerrmsgState {
  int nPrint = 50;
  int nAbort = 100;
  bool abortOn = true;
  int nErr = 0;
  int nStar = 0;
  int nHash = 0;
  std::string msgTag;  // " (" + prefix + ")", at most 20 characters; empty means no tag
  // Numbers read by the previous initialisation, reused when a limit's range is empty.
  double lastPrint = 0;
  double lastAbort = 0;
};

// Everything one run of the program shares: the console, the open units and the state of the
// support routines. A fresh Run is a fresh start, so tests and fuzz targets run in-process.
struct Run {
  // A run in the current directory, whichever it is when a file is opened.
  explicit Run(Console& console) : console(console), units(outputDir) {}
  // A run in `outputDir`, held open from now on.
  Run(Console& console, const std::filesystem::path& outputDir)
      : console(console), outputDir(outputDir), units(this->outputDir) {}

  Console& console;
  // Where every file the run writes or removes is; the input alone is read as named.
  const OutputDir outputDir;
  // Every file of the run is opened through it.
  FileOpener* files = &disk_files();
  // False for a run that reads its record alone: it opens no log, asks no question, writes no
  // file (`files` then takes the writes and stores nothing) and assembles no output.
  bool writesFiles = true;
  Units units;
  MesagState mesag;
  NerrmsgState nerrmsg;
  int luNext = kFirstUnit;  // the unit nextlu hands out next
  int opnfilTrace = 0;
  // The input file of the run: no output is ever opened on it (opnfil stops the run instead),
  // and no clean-up removes it. Empty until the start-up knows the name.
  ProtectedInput protectedInput;
  // The further files of a record whose components come one to a file: read as named and
  // protected as the input is.
  std::vector<ProtectedInput> componentInputs;
  // Where the run is reading its record while the channel scan goes on, and where a reader of
  // another format gave up on a file; an empty file name when it is reading none. A stop leaves
  // it as it stands: where the read failed.
  ReadPlace reading;
  // Column and pair files this run has written: a clean-up spares them even where their names
  // match its pattern.
  std::vector<std::filesystem::path> writtenOutputs;
  // Units that routines keep for their file roles from the first use to the end of the run.
  std::map<std::string, int> keptUnits;
  // Local date and time for the stamp lines of "_error.msg"; tests fix it.
  std::function<std::tm()> now = local_now;
  // Data fields of the input that are no number: reported, not counted as errors by nerrmsg,
  // and the run ends with exit status 1.
  int badValues = 0;
  bool badValueTotalShown = false;
  // Told each counted error and bad-value report as it is shown; empty when no one asked.
  std::function<void(std::string_view)> errorShown;
  // Set when the run ends: true when it reached its end (what comes after the conversion done
  // too) and stored every file it wrote, also when it counted errors; false after a stop.
  bool finished = false;

  static std::tm local_now();
};

}  // namespace tabulex
