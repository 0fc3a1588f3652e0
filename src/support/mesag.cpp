#include "support/mesag.h"

#include <string>

#include "support/error_msg_file.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// The screen shows 79 columns of a line; the log keeps the line whole, however long, so a
// message naming a long path keeps its line number and field text.
constexpr size_t kScreenWidth = 79;
constexpr int kMaxSlashes = 100;

void trace(Run& run, const std::string& line) { run.console.write_line(line); }

bool handle_request(Run& run, std::string_view text, int& iwhere) {
  MesagState& s = run.mesag;
  std::string_view request = trim_right(text);
  if (request == kMesagGetLu) {
    if (s.lu >= 0) {
      iwhere = s.lu;
    } else {
      run.console.write_line(" *Err: Rqst to get lu from mesag(), but not set");
      run.console.write_line(" *Mesag: Output file not set, see \"_error.msg\" for messages");
      open_error_msg_file(run, s.lu, s.ktest);
    }
    return true;
  }
  if (request == kMesagSetKtest) {
    s.ktest = iwhere;
    return true;
  }
  return false;
}

// Writes the shown part of a line (and the blank line in front of it) to the message file.
void write_to_file(Run& run, bool slashes, std::string_view shown, int iwhere) {
  MesagState& s = run.mesag;
  if (s.ktest >= 1) {
    trace(run, " writeTofile: lu,iwhere= " + std::to_string(s.lu) + " " + std::to_string(iwhere));
  }
  if (s.lu > 3) {
    TextFile* log = run.units.file(s.lu);
    if (s.ktest >= 1)
      trace(run, " Unit " + std::to_string(s.lu) + " is open: " + (log ? "T" : "F"));
    if (log == nullptr) return;
    // Each line is handed to the system at once, so a log that cannot be written stops the run
    // before it does any work, not after it has reported its outputs written.
    bool ok = (!slashes || log->write_line(" ")) && log->write_line(shown) && log->flush();
    if (!ok) {
      const std::string name = log->path().string();
      run.units.close(s.lu);  // reported here, not once more when the run closes its files
      throw Stop::failure("*Error writing log file " + name + "; Stop");
    }
    return;
  }
  bool opnd = run.units.is_open(s.luErr);
  if (s.ktest >= 2) {
    trace(run, " luErr, opnd= " + std::to_string(s.luErr) + " " + (opnd ? "T" : "F"));
  }
  if (!opnd && !s.openingErrorFile) open_error_msg_file(run, s.luErr, s.ktest);
  if (TextFile* err = run.units.file(s.luErr)) {
    if (slashes) err->write_line(" ");
    err->write_line(shown);
    // A line that cannot reach "_error.msg" has already been shown on the screen; the file is a
    // side record and its failure does not stop the run.
    run.units.close(s.luErr);
  }
  s.outFileSet = true;
}

}  // namespace

void mesag(Run& run, std::string_view text, const int& iwhere) {
  int code = iwhere;
  mesag(run, text, code);
}

void mesag(Run& run, std::string_view text, int& iwhere) {
  MesagState& s = run.mesag;
  if (s.ktest >= 1) {
    trace(run, " >>In mesag - iwhere,text= " + std::to_string(iwhere) + ", " + std::string(text));
  }
  if (handle_request(run, text, iwhere)) return;

  bool toScreen = iwhere == 0 || iwhere == 2;
  bool toFile = iwhere != 0;
  if (s.firstCall) {
    s.nextCol = 1;
    s.firstCall = false;
    if (iwhere < 0) {
      s.lu = -iwhere;
      s.outFileSet = true;
      return;
    }
  } else if (iwhere < 0 || text.substr(0, 9) == "Initializ") {
    return;
  }

  if (!s.outFileSet && toFile && !s.openingErrorFile) {
    trace(run, " *Mesag: Output file not set, see \"_error.msg\" for messages.");
    if (!run.units.is_open(s.luErr)) open_error_msg_file(run, s.luErr, s.ktest);
    if (s.ktest >= 2) trace(run, " Now luErr=" + std::to_string(s.luErr));
  }

  std::string piece(trim_right(text));
  if (piece.empty()) piece.assign(1, ' ');
  int n = static_cast<int>(piece.size());
  int e = s.nextCol + n - 1;
  if (static_cast<size_t>(e) > s.lineBuf.size()) s.lineBuf.resize(e, ' ');

  if (piece[0] == '\\') {
    s.lineBuf.replace(s.nextCol - 1, n - 1, piece, 1, n - 1);
    s.nextCol = e;
    return;
  }
  s.lineBuf.replace(s.nextCol - 1, n, piece);
  std::string_view line(s.lineBuf.data(), e);
  size_t slashes = 0;
  while (slashes < line.size() && slashes < kMaxSlashes && line[slashes] == '/') ++slashes;
  std::string_view shown = line.substr(slashes);

  if (toScreen) {
    if (slashes > 0) run.console.write_line(" ");
    run.console.write_line(shown.substr(0, kScreenWidth));
    if (s.ktest >= 1) trace(run, " Did the write to screen");
  }
  if (toFile) write_to_file(run, slashes > 0, shown, iwhere);

  s.nextCol = 1;
  if (s.ktest >= 1) trace(run, " <<Lv mesag..");
}

}  // namespace tabulex
