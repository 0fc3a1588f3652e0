/*
 * Checks how command-line arguments are matched against the table kCommandWords. Plain words go
 * through find_word, which ignores case and returns null when nothing fits; flags go through
 * find_flag, which respects case and also splits off an attached value. The last test walks the
 * table itself, so a new entry without help text or a mention in the README fails here.
 */
#include "support/command_words.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tabulex {
namespace {

// An argument and the word it is, or none.
struct WordRow {
  std::string_view arg;
  std::optional<CommandWordId> id;
};

TEST(CommandWords, WordsInAnyCaseAndTheTraceLevelWithWhateverFollowsIt) {
  // "ktest" matches as a mere prefix, so "ktestdata.v2" counts as the trace level too. "periods"
  // needs its "=", and the other words must match to their full length: a trailing blank or an
  // extra "s" is enough to miss.
  const WordRow rows[] = {
      {"overwrite", CommandWordId::overwrite},
      {"OverWrite", CommandWordId::overwrite},
      {"PLOT", CommandWordId::plot},
      {"spectra", CommandWordId::spectra},
      {"Measures", CommandWordId::measures},
      {"ktest", CommandWordId::ktest},
      {"KTEST:3", CommandWordId::ktest},
      {"ktestdata.v2", CommandWordId::ktest},
      {"overwrite ", std::nullopt},
      {"plots", std::nullopt},
      {"Periods=0.1:10:50", CommandWordId::periods},
      {"dampings=5", CommandWordId::dampings},
      {"periods", std::nullopt},
      {"--force", std::nullopt},
      {"", std::nullopt},
  };
  for (const WordRow& row : rows) {
    const CommandWord* word = find_word(row.arg);
    EXPECT_EQ(word ? std::optional(word->id) : std::nullopt, row.id) << row.arg;
  }
}

TEST(CommandWords, FlagsExactlyWithTheirValueAttachedToEitherForm) {
  struct FlagRow {
    std::string_view arg;
    std::optional<CommandWordId> id;
    std::optional<std::string_view> attached;
  };
  // A long flag takes its value after the first "=", so "--out-dir=a=b" gives "a=b"; a one-letter
  // flag takes it directly, as in "-j2". An empty value after "=" is distinct from no value at
  // all, and a flag that takes none, such as --force, does not match once text is attached.
  const FlagRow rows[] = {
      {"-o", CommandWordId::outDir, std::nullopt},
      {"--out-dir=a=b", CommandWordId::outDir, "a=b"},
      {"--out-dir=", CommandWordId::outDir, ""},
      {"--jobs=4", CommandWordId::jobs, "4"},
      {"-j", CommandWordId::jobs, std::nullopt},
      {"--shard", CommandWordId::shard, std::nullopt},
      {"--force", CommandWordId::force, std::nullopt},
      {"--force=1", std::nullopt, std::nullopt},
      {"-oout", CommandWordId::outDir, "out"},
      {"-j2", CommandWordId::jobs, "2"},
      {"-o=out", std::nullopt, std::nullopt},
      {"-ffoo", std::nullopt, std::nullopt},
      {"--Force", std::nullopt, std::nullopt},
      {"--jobsx", std::nullopt, std::nullopt},
      {"plot", std::nullopt, std::nullopt},
  };
  for (const FlagRow& row : rows) {
    const FlagMatch match = find_flag(row.arg);
    EXPECT_EQ(match.flag ? std::optional(match.flag->id) : std::nullopt, row.id) << row.arg;
    EXPECT_EQ(match.attached, row.attached) << row.arg;
  }
}

TEST(CommandWords, EveryWordAndFlagIsExplainedAndInTheReadme) {
  std::ifstream in(std::string(TABULEX_SOURCE_DIR) + "/README.md");
  std::ostringstream readme;
  readme << in.rdbuf();
  for (const CommandWord& word : kCommandWords) {
    EXPECT_FALSE(word.help.empty()) << word.spelling;
    // Only the opening backtick is part of the search, so the README may go on with a value after
    // the spelling. If the README cannot be opened, the text is empty and each entry fails.
    EXPECT_NE(readme.str().find("`" + std::string(word.spelling)), std::string::npos)
        << word.spelling;
  }
}

}  // namespace
}  // namespace tabulex
