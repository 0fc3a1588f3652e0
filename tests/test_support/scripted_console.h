#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "support/console.h"

namespace tabulex {

// Keeps everything written, and hands out prepared answers; no answers left means end of input.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::deque<std::string> answers = {}) : answers_(std::move(answers)) {}

  void write_line(std::string_view text) override {
    output_.append(text);
    output_.push_back('\n');
  }
  void write(std::string_view text) override { output_.append(text); }
  bool read_line(std::string& line) override {
    if (answers_.empty()) return false;
    line = std::move(answers_.front());
    answers_.pop_front();
    return true;
  }

  const std::string& output() const { return output_; }
  void add_answer(std::string answer) { answers_.push_back(std::move(answer)); }

 private:
  std::string output_;
  std::deque<std::string> answers_;
};

}  // namespace tabulex
