// The real program, run on valid and damaged files of every kind in a directory that also holds
// the user's own files: files named almost like the program's, an "_error.msg" of earlier runs
// and the outputs of a previous run. Whatever the input, the input stays byte for byte, only the
// documented kinds of file appear, change or vanish, "_error.msg" only grows, the run ends within
// 10 s, and an input the layout makes unreadable ends with a message and exit status 1.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixtures/damage.h"
#include "robustness/robustness_fixtures.h"
#include "test_support/documented_files.h"
#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

constexpr const char* kInputName = "abc.dat";
constexpr int kTimeLimitSeconds = 10;

// Files of the user that no run may touch: names one step away from the program's patterns,
// outputs of another input, and a copy of an output name in other letter case.
const std::map<std::string, std::string> kUserFiles = {
    {"ab_chn.001", "user file\n"},  {"a_chn.0001", "user file\n"}, {"chn01v2.hdr", "user file\n"},
    {"abc.ac", "user file\n"},      {"abc.0001", "user file\n"},   {"ABC.ACC", "user file\n"},
    {"abcSa", "user file\n"},       {"old.acc", "user file\n"},    {"old.001", "user file\n"},
    {"old.Sa", "user file\n"},      {"old.dat", "user file\n"},    {"tabulex.log.1", "user\n"},
    {"Chn001v2.Hdr.bak", "user\n"}, {"x_chn.12", "user file\n"},
};
const std::string kOldErrorMessages = "-- Error message(s) written on:  1/02/03 at  4:05:06\nold\n";
// Files named as the temporary files of earlier versions of the program, which removed files of
// these names; no run may touch them now.
const std::map<std::string, std::string> kStaleTemporaries = {
    {"V0_chn.007", "stale\n"},
    {"A1_chn.007", "stale\n"},
    {"A_chn.007", "stale\n"},
    {"D_chn.001", "stale\n"},
};

enum class Outcome { converts, refused, either };

struct Case {
  std::string what;
  std::string text;
  Outcome outcome = Outcome::refused;
  std::string message;  // for a refusal: a text the output must hold, if known
};

// Lines of the program's failure reports begin with "*" or name the error.
bool reports_an_error(const std::string& output) {
  size_t begin = 0;
  while (begin < output.size()) {
    size_t end = output.find('\n', begin);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(begin, end - begin);
    if (line.starts_with("*") || line.starts_with(" *")) return true;
    for (const char* word :
         {"Err", "err,", "Bad ", "Couldnt", "Stopping", "Terminating", "More that", "parens bad"}) {
      if (line.find(word) != std::string::npos) return true;
    }
    begin = end + 1;
  }
  return false;
}

// What a valid run of the kind leaves behind, to lay out as the previous run's outputs.
const DirSnapshot& previous_outputs(const RecordFixture& fixture) {
  static std::map<std::string, DirSnapshot> cache;
  auto it = cache.find(fixture.kind);
  if (it != cache.end()) return it->second;
  ScratchDir dir;
  write_file(kInputName, fixture.text);
  const BinaryResult result = run_tabulex({kInputName, "overwrite"});
  EXPECT_EQ(result.status, 0) << result.output;
  DirSnapshot outputs = snapshot(".");
  outputs.erase(kInputName);
  return cache.emplace(fixture.kind, std::move(outputs)).first->second;
}

void lay_out(const RecordFixture& fixture, const std::string& input) {
  for (const auto& [name, contents] : previous_outputs(fixture)) write_file(name, contents);
  for (const auto& [name, contents] : kStaleTemporaries) write_file(name, contents);
  for (const auto& [name, contents] : kUserFiles) write_file(name, contents);
  write_file("_error.msg", kOldErrorMessages);
  write_file(kInputName, input);
}

void expect_nothing_lost(const RecordFixture& fixture, const Case& c,
                         const std::vector<std::string>& extraArgs = {"overwrite"},
                         const std::string& answers = "") {
  SCOPED_TRACE(fixture.kind + ": " + c.what);
  ScratchDir dir;
  lay_out(fixture, c.text);
  const DirSnapshot before = snapshot(".");
  std::vector<std::string> args = {kInputName};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  const BinaryResult result = run_tabulex(args, answers, kTimeLimitSeconds);
  const DirSnapshot after = snapshot(".");

  EXPECT_NE(result.status, -1) << "the run did not end within " << kTimeLimitSeconds << " s";
  EXPECT_TRUE(after.count(kInputName) && after.at(kInputName) == c.text) << "input changed";
  std::set<std::string> names;
  for (const auto& [name, contents] : before) names.insert(name);
  for (const auto& [name, contents] : after) names.insert(name);
  for (const std::string& name : names) {
    const bool same = before.count(name) && after.count(name) && before.at(name) == after.at(name);
    if (!same) {
      EXPECT_NE(file_kind(name, kInputName), FileKind::other)
          << name
          << (!after.count(name)   ? " vanished"
              : before.count(name) ? " changed"
                                   : " appeared");
    }
  }
  ASSERT_TRUE(after.count("_error.msg"));
  EXPECT_TRUE(after.at("_error.msg").starts_with(kOldErrorMessages)) << "_error.msg lost lines";

  switch (c.outcome) {
    case Outcome::converts:
      EXPECT_EQ(result.status, 0) << result.output;
      break;
    case Outcome::refused:
      EXPECT_EQ(result.status, 1) << result.output;
      EXPECT_TRUE(reports_an_error(result.output)) << result.output;
      if (!c.message.empty()) {
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
      }
      break;
    case Outcome::either:
      EXPECT_TRUE(result.status == 0 || result.status == 1) << result.output;
      break;
  }
}

class NothingLost : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { fixture_ = record_fixture(GetParam()); }

  // The first data section of channel 1: its format line names it (none for volume 1 film).
  std::string first_section() const {
    if (fixture_.kind == "v0") return "V0";
    if (fixture_.kind == "v1") return "A1";
    return "A";
  }
  bool film_v2() const { return fixture_.kind == "v2film"; }
  const fixtures::Span& end_line(int channel) const {
    return fixture_.layout.find(section_name(channel, "end"));
  }
  // A file cut at `bytes` is still a whole file of fewer channels (volumes 0 to 2) or of all
  // three (volume 3) when the cut falls after a complete end-of-channel line.
  bool whole_after_cut(size_t bytes) const {
    const int first = fixture_.spectra() ? fixture_.channels : 1;
    for (int channel = first; channel <= fixture_.channels; ++channel) {
      const fixtures::LineRange range =
          fixtures::line_range(fixture_.text, end_line(channel).first);
      if (bytes >= range.text_end && bytes <= range.end) return true;
    }
    return false;
  }

  RecordFixture fixture_;
};

TEST_P(NothingLost, ValidFileConvertsAndSparesTheUsersFiles) {
  expect_nothing_lost(fixture_, {"valid", fixture_.text, Outcome::converts, ""});
  expect_nothing_lost(fixture_, {"CR LF line ends", fixture_.crlf, Outcome::converts, ""});
}

TEST_P(NothingLost, ExistingLogRefusedOnTheConsoleChangesNothingElse) {
  // Without "overwrite" the existing log is asked about; the answer n ends the run at once.
  SCOPED_TRACE("answer n");
  ScratchDir dir;
  lay_out(fixture_, fixture_.text);
  const DirSnapshot before = snapshot(".");
  const BinaryResult result = run_tabulex({kInputName}, "n\n", kTimeLimitSeconds);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Aborting."), std::string::npos) << result.output;
  EXPECT_EQ(snapshot("."), before);
}

TEST_P(NothingLost, TruncatedAnywhere) {
  std::vector<size_t> cuts;
  const size_t size = fixture_.text.size();
  constexpr size_t kSpread = 12;
  for (size_t i = 0; i < kSpread; ++i) cuts.push_back(size * i / kSpread + i);
  for (int channel = 1; channel <= fixture_.channels; ++channel) {
    const fixtures::LineRange end = fixtures::line_range(fixture_.text, end_line(channel).first);
    cuts.insert(cuts.end(), {end.begin + 1, end.text_end, end.end});
    const fixtures::LineRange first =
        fixtures::line_range(fixture_.text, fixture_.layout.line(section_name(channel, "text")));
    cuts.push_back(first.begin + 4);
  }
  for (size_t cut : cuts) {
    if (cut >= size) continue;
    std::string text = fixture_.text;
    fixtures::truncate_at(text, cut);
    expect_nothing_lost(fixture_,
                        {"cut at byte " + std::to_string(cut), text,
                         whole_after_cut(cut) ? Outcome::converts : Outcome::refused, ""});
  }
}

TEST_P(NothingLost, LineAddedOrRemoved) {
  for (const fixtures::Span& span : fixture_.layout.spans) {
    // Every section of channel 1, and the end line of the last channel.
    const bool lastEnd = span.name == section_name(fixture_.channels, "end");
    if (!span.name.starts_with("ch1.") && !lastEnd) continue;
    std::vector<size_t> offsets = {0};
    if (span.count >= 3) offsets.push_back(span.count / 2);
    for (size_t offset : offsets) {
      const size_t line = span.first + offset;
      const std::string where = span.name + "+" + std::to_string(offset);
      // The Fourier lead-in of a volume 3 file takes 1 to 5 lines: one more or less before the
      // line that names "fourier" is still the layout.
      const bool leadIn = span.name == "ch1.lead_in" && offset + 1 < span.count;
      std::string removed = fixture_.text;
      fixtures::remove_line(removed, line);
      expect_nothing_lost(fixture_, {"removed " + where, removed,
                                     leadIn ? Outcome::converts : Outcome::refused, ""});
      std::string added = fixture_.text;
      fixtures::duplicate_line(added, line);
      // What follows the third channel of a volume 3 file is never read.
      const bool ignored = lastEnd && fixture_.spectra();
      // One more line of real fields ahead of a lead-in shorter than 5 lines shifts the lines
      // after it into the lead-in, which passes over whatever it reads: the layout cannot tell.
      const bool absorbed =
          fixture_.spectra() &&
          (span.name == "ch1.reals" || span.name == "ch1.dampings" || span.name == "ch1.periods");
      const Outcome outcome = leadIn || ignored ? Outcome::converts
                              : absorbed        ? Outcome::either
                                                : Outcome::refused;
      expect_nothing_lost(fixture_, {"added " + where, added, outcome, ""});
    }
  }
}

// The kinds whose data sections open with a format line.
class NothingLostWithFormatLines : public NothingLost {};

TEST_P(NothingLostWithFormatLines, BadDescriptors) {
  const std::map<std::string_view, std::string> messages = {{"8f10.3", "Format parens bad"},
                                                            {" (8f10.3", "Format parens bad"},
                                                            {") (8f10.3", "Bad data format"},
                                                            {" (8a10)", "Bad data format"},
                                                            {" (8f1x.3)", "Bad format width"}};
  const size_t line = fixture_.layout.line(section_name(1, first_section() + ".format"));
  for (std::string_view bad : fixtures::kBadFormatLines) {
    std::string text = fixture_.text;
    fixtures::replace_line(text, line, bad);
    // A volume 2 film record reads its sections as " (8f10.3)" whatever the format lines say.
    expect_nothing_lost(fixture_,
                        {"format line '" + std::string(bad) + "'", text,
                         film_v2() ? Outcome::converts : Outcome::refused, messages.at(bad)});
  }
}

TEST_P(NothingLost, WrongCounts) {
  struct CountCase {
    int word;
    long long value;
    Outcome outcome;
    std::string message;
  };
  std::vector<CountCase> cases;
  if (fixture_.spectra()) {
    cases = {{68, 200, Outcome::refused, "*Too many periods"},
             {69, 9, Outcome::refused, "*Too many dampings"},
             {69, 1, Outcome::refused, "Err: End-of-chn not found"},
             // A damping line holding "/&" may end a channel that has fewer blocks.
             {69, 3, Outcome::converts, ""}};
  } else {
    const int word = fixture_.kind == "v0" ? 28 : fixture_.kind.starts_with("v1") ? 33 : 53;
    // Left-over data lines of volumes 0 and 1 meet the end-of-channel check; in volume 2 they
    // meet the next section's format line first.
    const std::string tooFew =
        fixture_.kind.starts_with("v2") ? "" : "Err: End-of-Chn flag not found";
    const std::string tooMany =
        fixture_.kind == "v1film" ? "*Err reading digitized pairs" : "Rd err, line=";
    cases = {{word, 99999, Outcome::refused, tooMany},
             {word, 3, Outcome::refused, tooFew},
             {word, -4, Outcome::refused, "*Negative number of values in header; Stop"}};
  }
  for (const CountCase& count : cases) {
    std::string text = fixture_.text;
    fixtures::set_int_word(text, fixture_.layout, 1, count.word, count.value);
    expect_nothing_lost(
        fixture_, {"word " + std::to_string(count.word) + " = " + std::to_string(count.value), text,
                   count.outcome, count.message});
  }
}

TEST_P(NothingLost, BinaryGarbage) {
  std::string whole;
  fixtures::insert_garbage(whole, 0, 3000, 7);
  expect_nothing_lost(fixture_, {"a file of garbage", whole, Outcome::refused, ""});

  std::string inHeader = fixture_.text;
  const size_t ints = fixtures::line_range(inHeader, fixture_.layout.line("ch1.ints", 2)).begin;
  fixtures::insert_garbage(inHeader, ints, 40, 3);
  expect_nothing_lost(fixture_, {"garbage in the integer header", inHeader, Outcome::refused, ""});

  // Data values are carried as text, so garbage inside them is not always detectable; what
  // must hold is that nothing is lost.
  for (const fixtures::Span& span : fixture_.layout.spans) {
    if (!span.name.starts_with("ch2.") || span.name.ends_with(".text")) continue;
    std::string text = fixture_.text;
    const size_t at = fixtures::line_range(text, span.first).begin + 3;
    fixtures::insert_garbage(text, at, 64, span.first);
    expect_nothing_lost(fixture_, {"garbage in " + span.name, text, Outcome::either, ""});
  }
}

TEST_P(NothingLost, VeryLongLinesAreCutTo80Columns) {
  // Only the first 80 columns of a line count; a line of a megabyte is read, not choked on.
  for (const char* section : {"text", "ints", "end"}) {
    std::string text = fixture_.text;
    fixtures::lengthen_line(text, fixture_.layout.line(section_name(1, section), 0), 1 << 20);
    expect_nothing_lost(
        fixture_, {std::string("a megabyte line in ") + section, text, Outcome::converts, ""});
  }
}

TEST(NothingLostEmptyFile, EmptyInputEndsWithAMessage) {
  const RecordFixture fixture = record_fixture("v1");
  expect_nothing_lost(fixture, {"empty file", "", Outcome::refused, ""});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NothingLost,
                         ::testing::Values("v0", "v1", "v1film", "v2", "v2film", "v3"));
INSTANTIATE_TEST_SUITE_P(DigitalKinds, NothingLostWithFormatLines,
                         ::testing::Values("v0", "v1", "v2", "v2film"));

}  // namespace
}  // namespace tabulex::testing
