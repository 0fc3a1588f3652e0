#include "support/nerrmsg.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/mesag.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// A printed error line, message and tag together, has at most 119 characters.
constexpr size_t kPrintedLineLimit = 119;
constexpr size_t kTagLimit = 20;
constexpr size_t kRangeNumberWidth = 10;

bool has_among_first_three(std::string_view text, char c) {
  return text.substr(0, 3).find(c) != std::string_view::npos;
}

// A limit from an initialisation text: the first 10 characters of the range, blanks ignored,
// all blank 0, rounded half away from zero. An empty range reuses `previous`.
std::optional<double> read_limit(std::string_view range, double previous) {
  if (range.empty()) return previous;
  std::string digits;
  for (char c : range.substr(0, kRangeNumberWidth)) {
    if (c != ' ') digits.push_back(c);
  }
  if (digits.empty()) return 0.0;
  for (char c : digits) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-')) {
      return std::nullopt;
    }
  }
  char* end = nullptr;
  double value = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size()) return std::nullopt;
  return std::round(value);
}

void print_error(Run& run, std::string_view text) {
  std::string_view message = trim_right(text);
  if (!message.empty() && message[0] == '/') {
    mesag(run, " ", kScreenAndFile);
    message.remove_prefix(1);
  }
  const std::string& tag = run.nerrmsg.msgTag;
  // The tag's length is taken off first, so a long message loses its own end and never the tag:
  // with " (abc)", 6 characters, 113 are left for the message.
  size_t room = kPrintedLineLimit - tag.size();
  std::string line(message.substr(0, room));
  line += tag;
  mesag(run, line, kScreenAndFile);
}

[[noreturn]] void end_run(Run& run, std::string_view last) {
  mesag(run, last, kScreenAndFile);
  throw Stop(" ", 1);
}

int initialise(Run& run, std::string_view text, int mode) {
  NerrmsgState& s = run.nerrmsg;
  std::string_view body = trim_right(text);
  size_t s1 = body.find('/');
  size_t s2 = s1 == std::string_view::npos ? s1 : body.find('/', s1 + 1);
  bool bad = s1 == std::string_view::npos;
  if (!bad) {
    // In "abc/Print till 50/Abort at 100" the print range runs from behind "till" to the second
    // slash, giving " 50". Without "till" it starts 4 characters from the first slash, so "/Prt50"
    // also gives 50.
    size_t end = s2 == std::string_view::npos ? body.size() : s2;
    size_t till = body.substr(s1, end - s1).find("till");
    size_t start = till != std::string_view::npos ? s1 + till + 4 : s1 + 4;
    std::string_view range = start < end ? body.substr(start, end - start) : std::string_view();
    auto print = read_limit(range, s.lastPrint);
    if (print) {
      s.lastPrint = *print;
      s.nPrint = static_cast<int>(*print);
    } else {
      bad = true;
    }
  }
  // The abort part is required, and so is some text between the two slashes; "abc/Print till 50"
  // alone falls back to the defaults.
  if (!bad && (s2 == std::string_view::npos || s2 == s1 + 1)) bad = true;
  if (!bad) {
    // Fixed offsets from the second slash: in "/Abort Never" the word starts at 7, and in "/Abort
    // at 100" the number's range starts at 9, behind "at".
    if (body.size() >= s2 + 12 && body.substr(s2 + 7, 5) == "Never") {
      s.abortOn = false;
    } else {
      std::string_view range = s2 + 9 < body.size() ? body.substr(s2 + 9) : std::string_view();
      auto abort = read_limit(range, s.lastAbort);
      if (abort) {
        s.lastAbort = *abort;
        s.nAbort = static_cast<int>(*abort);
      } else {
        bad = true;
      }
    }
  }
  if (bad) {
    mesag(run, "*Error initializing \"nerrmsg\"; use 50,100", kFileOnly);
    mesag(run, text, kScreenAndFile);
    // Both limits are replaced together, even when one of them was read correctly.
    s.nPrint = 50;
    s.nAbort = 100;
  }
  std::string_view prefix =
      trim_right(s1 == std::string_view::npos ? std::string_view() : body.substr(0, s1));
  // The prefix "abc" becomes the tag " (abc)"; an empty prefix gives no tag at all.
  s.msgTag = prefix.empty()
                 ? std::string()
                 : std::string(trim_right(fit(" (" + std::string(prefix) + ")", kTagLimit)));
  s.nErr = 0;
  s.nHash = 0;
  if (mode <= kErrInitialiseTraced) {
    run.console.write_line(" >>In nerrmsg: nPrint,nAbort= " + std::to_string(s.nPrint) + " " +
                           std::to_string(s.nAbort));
  }
  return 0;
}

// What nerrmsg does, with `detail` shown after a printed error without being counted.
int nerrmsg_with_detail(Run& run, std::string_view text, int mode, std::string_view detail) {
  NerrmsgState& s = run.nerrmsg;
  if (mode < 0) return initialise(run, text, mode);
  if (mode == kErrCount) {
    if (!text.empty() && text[0] == '*') return s.nStar;
    if (!text.empty() && text[0] == '#') return s.nHash;
    return s.nErr;
  }
  int c = s.nErr;
  if (mode == kErrCountOnly) {
    c = ++s.nErr;
  } else {
    if (run.errorShown) run.errorShown(trim_right(text));
    if (c <= s.nPrint || mode == kErrFatal) print_error(run, text);
    if (!detail.empty()) mesag(run, detail, kScreenAndFile);  // not counted
    if (c == s.nPrint) {
      mesag(run,
            "(Reached max no. of error msgs to print (" + right(s.nPrint, 3) +
                "); will stop printing them.)",
            kScreenAndFile);
    }
  }
  if (s.abortOn && c >= s.nAbort) end_run(run, "*nerrmsg: Max number errs exceeded; Terminate");
  ++s.nErr;
  if (has_among_first_three(text, '*')) ++s.nStar;
  if (has_among_first_three(text, '#')) ++s.nHash;
  if (mode == kErrFatal) end_run(run, "*Terminating*");
  return s.nErr;
}

}  // namespace

void nerrmsg_fatal(Run& run, std::string_view text, std::string_view detail) {
  nerrmsg_with_detail(run, text, kErrFatal, detail);
  throw Stop::silent_failure();  // not reached: a fatal report always ends the run
}

int nerrmsg(Run& run, std::string_view text, int mode) {
  return nerrmsg_with_detail(run, text, mode, {});
}

}  // namespace tabulex
