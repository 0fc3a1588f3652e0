// Times the RotD and Fourier spectra on the acceleration columns of a column file (`stem.acc`
// as the conversion writes it: a heading line, then a time column and one column per channel),
// in CPU time of the computation alone, and writes what they give:
//   rotd_fourier_bench rotd ACC_FILE OUT_CSV     the pair of channels 1 and 2, the default grid
//   rotd_fourier_bench fourier ACC_FILE OUT_CSV  every channel
// Prints "cpu SECONDS" (user + system) for the computation, without reading and writing.
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fourier/fas_file.h"
#include "rotd/rotd_file.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

bool read_columns(const std::string& path, tabulex::model::Record& record) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return false;
  std::vector<double> times;
  std::vector<std::vector<double>> columns;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double t = 0, v = 0;
    if (!(fields >> t)) continue;
    times.push_back(t);
    for (size_t c = 0; fields >> v; ++c) {
      if (columns.size() <= c) columns.emplace_back();
      columns[c].push_back(v);
    }
  }
  if (times.size() < 2 || columns.empty()) return false;
  const double dt = (times.back() - times.front()) / double(times.size() - 1);
  for (size_t c = 0; c < columns.size(); ++c) {
    tabulex::model::Channel channel;
    channel.staChn = int(c + 1);
    tabulex::model::Section section;
    section.dt = dt;
    section.count = columns[c].size();
    section.values = std::move(columns[c]);
    channel.sections.push_back(std::move(section));
    record.channels.push_back(std::move(channel));
  }
  record.input = path;
  record.stem = "bench";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: rotd_fourier_bench rotd|fourier ACC_FILE OUT_CSV\n";
    return 2;
  }
  const std::string what = argv[1];
  tabulex::model::Record record;
  if (!read_columns(argv[2], record)) {
    std::cerr << "*Cannot read the columns of " << argv[2] << "\n";
    return 1;
  }
  const double start = cpu_seconds();
  std::string text, error;
  if (what == "rotd") {
    const auto csv =
        tabulex::rotd::write_rotd_csv(record, tabulex::default_spectrum_grid(), std::array{1, 2});
    text = csv.text;
    error = csv.error;
  } else if (what == "fourier") {
    const auto csv = tabulex::fourier::write_fas_csv(record);
    text = csv.text;
    error = csv.error;
  } else {
    std::cerr << "*Unknown word " << what << "\n";
    return 2;
  }
  const double used = cpu_seconds() - start;
  if (!error.empty()) {
    std::cerr << error << "\n";
    return 1;
  }
  std::ofstream out(argv[3]);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "*Cannot write " << argv[3] << "\n";
    return 1;
  }
  std::printf("cpu %.4f\n", used);
  return 0;
}
