/*
 * Runs one conversion for Python through the command line's single-file entry point and returns
 * its exit status with a LoadedRecord. Words asking for tracing are refused first; the run then
 * goes on without the GIL, its lines collected by a KeptLines console and moved into the result
 * afterwards.
 */
#include <pybind11/stl.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "batch/catalogue.h"
#include "bindings.h"
#include "kept_lines.h"
#include "loaded_record.h"
#include "support/command_words.h"

namespace py = pybind11;

namespace tabulex::python {
namespace {

// A trace level above 0 asks questions on the terminal and traces to it: refused from Python.
void refuse_tracing(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    const CommandWord* found = find_word(word);
    if (found == nullptr || found->id != CommandWordId::ktest) continue;
    // A ktest word too short to hold a digit passes, as do a 0 or a non-digit in that place; 1 to
    // 9 throw.
    if (word.size() > kTraceDigitColumn) {
      const char digit = word[kTraceDigitColumn];
      if (std::isdigit(static_cast<unsigned char>(digit)) != 0 && digit != '0') {
        throw py::value_error("trace level " + std::string(1, digit) + " (\"" + word +
                              "\") asks on the terminal: only level 0 runs from Python");
      }
    }
  }
}

std::pair<int, std::shared_ptr<LoadedRecord>> convert_record(
    const std::string& path, const std::string& outDir, const std::vector<std::string>& words) {
  refuse_tracing(words);
  auto loaded = std::make_shared<LoadedRecord>();
  std::vector<std::string> args{"tabulex", path, "overwrite"};
  args.insert(args.end(), words.begin(), words.end());
  KeptLines console;
  {
    py::gil_scoped_release released;
    loaded->status = single_file_main(console, args, outDir, &loaded->record).status;
  }
  loaded->messages = std::move(console.lines);
  // Set whatever the exit status is, so a failed run shows in `status`, not here.
  loaded->finished = true;
  return {loaded->status, loaded};
}

}  // namespace

void bind_convert(py::module_& m) {
  m.def("_convert", &convert_record, py::arg("path"), py::arg("out_dir"), py::arg("words"));
  m.attr("catalogue_columns") = py::cast(catalogue_columns());
}

}  // namespace tabulex::python
