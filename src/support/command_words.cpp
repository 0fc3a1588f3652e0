/*
 * Matches command-line arguments against kCommandWords, where a leading "-" separates flags from
 * words; results point into that constant table, and the first match in table order wins.
 */
#include "support/command_words.h"

#include "support/text_util.h"

namespace tabulex {
namespace {

bool is_flag(const CommandWord& word) { return word.spelling.starts_with('-'); }

}  // namespace

const CommandWord* find_word(std::string_view arg) {
  const std::string lowered = lower(arg);
  for (const CommandWord& word : kCommandWords) {
    if (is_flag(word)) continue;
    // "ktest" qualifies through its value "=N", so "ktest=2" matches by prefix; "plot" must match
    // whole.
    const bool attachedValue = word.value.starts_with('=') || word.spelling.ends_with('=');
    if (lowered == word.spelling || (attachedValue && lowered.starts_with(word.spelling))) {
      return &word;
    }
  }
  return nullptr;
}

FlagMatch find_flag(std::string_view arg) {
  for (const CommandWord& word : kCommandWords) {
    if (!is_flag(word)) continue;
    if (arg == word.spelling || (!word.shortFlag.empty() && arg == word.shortFlag)) {
      return {&word, std::nullopt};
    }
    if (!word.value.empty() && arg.size() > word.spelling.size() &&
        arg.starts_with(word.spelling) && arg[word.spelling.size()] == '=') {
      // The value is a view into `arg`, whose characters must outlive it; "--jobs=" gives an empty
      // value, bare "--jobs" gives nullopt.
      return {&word, arg.substr(word.spelling.size() + 1)};
    }
    if (!word.value.empty() && !word.shortFlag.empty() && arg.size() > word.shortFlag.size() &&
        arg.starts_with(word.shortFlag) && arg[word.shortFlag.size()] != '=') {
      return {&word, arg.substr(word.shortFlag.size())};
    }
  }
  return {};
}

}  // namespace tabulex
