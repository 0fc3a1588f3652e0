// Times the bad-value check of the staging copy loop (check_fields) alone, over the data lines
// of a record file held in memory, so that its cost can be set against the wall time of the
// whole conversion of the same file.
//
//   value_check_bench FILE FORMAT_LINE NPTS PER_LINE WIDTH [PASSES]
//
// The data lines of a section are the ceil(NPTS / PER_LINE) lines after each line that is
// exactly FORMAT_LINE (" (8f10.3)"); the last one holds the rest of the values. Prints the
// lines and fields checked, the bad fields found, and the median seconds of one pass over all
// of them after a warm-up pass, wall and CPU (each the median of its own).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "staging/field_check.h"
#include "staging/fixed_width.h"

namespace {

struct DataLine {
  std::string_view text;
  int nFields;
};

std::vector<DataLine> data_lines(std::string_view file, std::string_view formatLine, int npts,
                                 int perLine) {
  std::vector<DataLine> lines;
  const int nLines = (npts - 1) / perLine + 1;
  int left = 0;  // data lines still due in the current section
  size_t pos = 0;
  while (pos < file.size()) {
    size_t end = file.find('\n', pos);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    if (left > 0) {
      const int nFields = left > 1 ? perLine : npts - (nLines - 1) * perLine;
      lines.push_back({line, nFields});
      --left;
    } else if (line == formatLine) {
      left = nLines;
    }
  }
  return lines;
}

// CPU seconds used by this process so far.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s FILE FORMAT_LINE NPTS PER_LINE WIDTH [PASSES]\n", argv[0]);
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const int npts = std::atoi(argv[3]);
  const int perLine = std::atoi(argv[4]);
  const size_t width = static_cast<size_t>(std::atoi(argv[5]));
  const int passes = argc > 6 ? std::atoi(argv[6]) : 7;
  if (npts <= 0 || perLine <= 0 || width == 0 || passes <= 0) return 1;
  const std::vector<DataLine> lines = data_lines(file, argv[2], npts, perLine);

  long fields = 0;
  long bad = 0;
  std::vector<double> seconds;
  std::vector<double> cpus;
  for (int pass = 0; pass <= passes; ++pass) {  // pass 0 warms up
    long passBad = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpu_seconds();
    // As in the copy loop: the width known at compile time when it is a usual one.
    tabulex::with_fixed_width(width, [&]<size_t W>() {
      // As in the copy loop: the grid of a full line worked out once.
      const tabulex::FieldGrid full = tabulex::field_grid(static_cast<size_t>(perLine), width);
      for (const DataLine& line : lines) {
        const tabulex::FieldGrid grid =
            line.nFields == perLine ? full
                                    : tabulex::field_grid(static_cast<size_t>(line.nFields), width);
        tabulex::check_fields(line.text, grid, line.nFields, W != 0 ? W : width,
                              [&](std::string_view) { ++passBad; });
      }
    });
    const double cpu = cpu_seconds() - cpuStart;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (pass > 0) {
      seconds.push_back(took.count());
      cpus.push_back(cpu);
    }
    bad = passBad;
  }
  for (const DataLine& line : lines) fields += line.nFields;
  std::sort(seconds.begin(), seconds.end());
  std::sort(cpus.begin(), cpus.end());
  std::printf("lines %zu fields %ld bad %ld seconds %.6f cpu %.6f\n", lines.size(), fields, bad,
              seconds[seconds.size() / 2], cpus[cpus.size() / 2]);
  return 0;
}
