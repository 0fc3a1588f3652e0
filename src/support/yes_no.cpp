#include "support/yes_no.h"

#include "support/text_util.h"

namespace tabulex {

bool yes_no(Run& run, std::string_view text) {
  size_t slashes = 0;
  while (slashes < text.size() && text[slashes] == '/') {
    run.console.write_line("");
    ++slashes;
  }
  std::string question(1, ' ');
  question.append(trim_right(text.substr(slashes)));
  question.push_back(' ');
  run.console.write(question);
  std::string answer;
  // No answer can come once the console input has ended: take it as no, so nothing waits.
  if (!run.console.read_line(answer)) {
    run.console.write_line("");
    return false;
  }
  char first = answer.empty() ? ' ' : answer[0];
  return first != 'n' && first != 'N';
}

}  // namespace tabulex
