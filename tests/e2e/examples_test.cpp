#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

const fs::path& examples_dir() {
  static const fs::path dir = fs::path(TABULEX_SOURCE_DIR) / "examples";
  return dir;
}

// The record files shipped in examples/: every regular file but the script that makes them.
std::vector<std::string> example_names() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(examples_dir())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && entry.path().extension() != ".sh") names.push_back(name);
  }
  return names;
}

std::set<std::string> file_names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Empty when the texts are equal; otherwise the first line where they part, with its number.
std::string first_difference(const std::string& got, const std::string& want) {
  if (got == want) return {};
  std::istringstream a(got);
  std::istringstream b(want);
  std::string lineA;
  std::string lineB;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "the texts differ in their line ends";
    if (!moreA || !moreB || lineA != lineB) {
      return "line " + std::to_string(n) + ": got '" + (moreA ? lineA : "<end>") + "', expected '" +
             (moreB ? lineB : "<end>") + "'";
    }
  }
}

class Example : public ::testing::TestWithParam<std::string> {};

// Each example, converted in a directory of its own as the README shows, gives exactly the
// committed files: its log, header, column, pair or spectra files, digit for digit, with every
// temporary file gone and the input untouched.
TEST_P(Example, ConvertsToTheCommittedOutputs) {
  const std::string name = GetParam();
  const fs::path expected = examples_dir() / "expected" / name;
  ASSERT_TRUE(fs::is_directory(expected)) << "no expected outputs for examples/" << name;
  ScratchDir dir;
  fs::copy_file(examples_dir() / name, dir.path() / name);

  const BinaryResult result = run_tabulex({name, "overwrite"});

  EXPECT_EQ(result.status, 0) << result.output;
  std::set<std::string> wanted = file_names(expected);
  wanted.insert(name);
  EXPECT_EQ(file_names(dir.path()), wanted);
  for (const std::string& file : file_names(expected)) {
    if (!fs::exists(dir.path() / file)) continue;  // reported by the comparison above
    EXPECT_EQ(first_difference(read_file(dir.path() / file), read_file(expected / file)), "")
        << name << ": " << file;
  }
  EXPECT_EQ(read_file(dir.path() / name), read_file(examples_dir() / name));
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string text = info.param;
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Example, ::testing::ValuesIn(example_names()), test_name);

// The README and the man page promise an example of every kind of input.
TEST(Examples, CoverEveryKindOfInput) {
  std::set<std::string> names;
  for (const std::string& name : example_names()) names.insert(name);
  EXPECT_EQ(names,
            (std::set<std::string>{"film.v1", "quake.v0", "quake.v1", "quake.v2", "quake.v3"}));
}

}  // namespace
}  // namespace tabulex::testing
