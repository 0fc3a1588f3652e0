// Times the readers of other programs' formats on one file: reads the file once, then parses
// its text RUNS times and prints the median CPU time of a parse (on a shared machine steadier
// than wall time) and the values read. With "program", converts the file of any format the
// program reads RUNS times in the current directory as `tabulex FILE overwrite` does, the record
// model filled, and prints the same figures for the whole conversion.
//   format_read_bench peer|cosmos|knet|esm|program FILE [RUNS]

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cosmos/cosmos_reader.h"
#include "driver/record_sink.h"
#include "driver/tabulex_main.h"
#include "esm/esm_reader.h"
#include "knet/knet_reader.h"
#include "peer/peer_reader.h"

namespace {

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A console that keeps nothing: the conversion's lines cost no terminal.
class QuietConsole : public tabulex::Console {
 public:
  void write_line(std::string_view) override {}
  void write(std::string_view) override {}
  bool read_line(std::string&) override { return false; }
};

// The whole conversion by the program, the record model filled.
tabulex::model::ReadResult convert(const std::string& name) {
  tabulex::model::ReadResult result;
  QuietConsole console;
  tabulex::Run run(console);
  tabulex::RecordSink sink(result.record);
  if (tabulex::tabulex_main(run, {"tabulex", name, "overwrite"}, {}, &sink) != 0) {
    result.error = tabulex::model::ReadError{"*The conversion of " + name + " failed"};
  }
  return result;
}

tabulex::model::ReadResult read(const std::string& format, const std::string& text,
                                const std::string& name) {
  if (format == "program") return convert(name);
  if (format == "peer") return tabulex::read_peer(text, name);
  if (format == "cosmos") return tabulex::read_cosmos(text, name);
  if (format == "knet") return tabulex::read_knet(text, name);
  return tabulex::read_esm(text, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s peer|cosmos|knet|esm|program FILE [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string format = argv[1];
  const std::string name = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
  std::ifstream in(name, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "*Cannot read %s\n", name.c_str());
    return 1;
  }
  std::vector<double> seconds;
  size_t values = 0;
  for (int i = 0; i < runs; ++i) {
    const double start = cpu_seconds();
    const tabulex::model::ReadResult result = read(format, text, name);
    seconds.push_back(cpu_seconds() - start);
    if (result.error) {
      std::fprintf(stderr, "%s\n", result.error->message.c_str());
      return 1;
    }
    values = 0;
    for (const auto& channel : result.record.channels) {
      for (const auto& section : channel.sections) values += section.values.size();
    }
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%zu values, median CPU %.6f s, %.1f ns per value\n", values, seconds[runs / 2],
              seconds[runs / 2] / static_cast<double>(values) * 1e9);
  return 0;
}
