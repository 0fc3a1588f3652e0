#pragma once

#include <string>
#include <string_view>

namespace tabulex {

// The terminal as the run sees it: lines out, answers in. Tests swap in one that keeps
// what is written and hands out prepared answers.
class Console {
 public:
  virtual ~Console() = default;
  // Writes the text and ends the line.
  virtual void write_line(std::string_view text) = 0;
  // Writes the text and leaves the cursor on the same line (for questions).
  virtual void write(std::string_view text) = 0;
  // Reads one answer line without its line end. Returns false when the input has ended.
  virtual bool read_line(std::string& line) = 0;
};

// Standard output and standard input.
class StdConsole : public Console {
 public:
  void write_line(std::string_view text) override;
  void write(std::string_view text) override;
  bool read_line(std::string& line) override;
};

}  // namespace tabulex
