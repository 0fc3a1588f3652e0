/*
 * Runs one conversion on a Run of its own and gathers the outcome from that Run; a request without
 * files gets an opener that discards writes.
 */
#include "driver/conversion.h"

#include <cerrno>
#include <cstdio>

#include "driver/tabulex_main.h"

namespace tabulex {
namespace {

// Reads from the disk; every file opened for writing takes its writes and stores nothing, and
// none is created.
class NoFiles : public FileOpener {
 public:
  std::unique_ptr<TextFile> open(int dirFd, const std::filesystem::path& path, OpenMode mode,
                                 int& status) override {
    if (mode == OpenMode::read) return disk_files().open(dirFd, path, mode, status);
    std::FILE* nowhere = std::fopen("/dev/null", "wb");
    if (nowhere == nullptr) {
      // A null return needs a nonzero status, so EIO stands in when errno is 0.
      status = errno != 0 ? errno : EIO;
      return nullptr;
    }
    // Has to come before any other operation on the stream.
    std::setvbuf(nowhere, nullptr, _IONBF, 0);
    status = 0;
    return TextFile::on_stream(nowhere, path, mode);
  }
};

}  // namespace

ConversionResult convert(const ConversionRequest& request, Console& console, ValueSink* sink,
                         const AfterConversion& after) {
  Run run(console, request.outputDir);
  NoFiles noFiles;
  if (!request.writeFiles) {
    run.files = &noFiles;
    run.writesFiles = false;
  }
  ConversionResult result;
  result.status = tabulex_main(run, request.args, after, sink);
  // A stop during reading leaves the place set, so an empty file name means there is none to
  // report.
  if (!run.reading.file.empty()) result.failedAt = run.reading;
  result.finished = run.finished;
  return result;
}

}  // namespace tabulex
