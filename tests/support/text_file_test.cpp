#include "support/text_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "test_support/failing_writes.h"
#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::write_file;

std::unique_ptr<TextFile> open_file(const std::string& name, OpenMode mode) {
  // Starts at -1, so the check fails if open never sets the status.
  int status = -1;
  auto file = TextFile::open(name, mode, status);
  EXPECT_EQ(status, 0);
  return file;
}

// Every line of the file, read with read_line alone.
std::vector<std::string> lines_of(const std::string& name) {
  auto file = open_file(name, OpenMode::read);
  std::vector<std::string> lines;
  std::string line;
  while (file->read_line(line) == ReadStatus::ok) lines.push_back(line);
  return lines;
}

TEST(TextFile, LinesOfAnyLengthAcrossTheReadBuffer) {
  testing::ScratchDir dir;
  const size_t chunk = TextFile::kReadChunk;
  // Lines that end just before, on and after the end of a buffer fill, one longer than a fill,
  // a CR LF split by a fill, empty lines, and a last line without LF.
  const std::string content = std::string(chunk - 1, 'a') + "\n" + std::string(chunk, 'b') +
                              "\r\n\n" + std::string(3 * chunk + 5, 'c') + "\n" +
                              std::string(chunk - 3, 'd') + "\r\n" + "e\r\n" + "\n" + "last";
  write_file("lines.txt", content);
  // Line ends are gone from the result: a CR LF loses both characters, empty lines stay as empty
  // strings, and "last" counts as a line without an LF.
  const std::vector<std::string> expected = {std::string(chunk - 1, 'a'),
                                             std::string(chunk, 'b'),
                                             "",
                                             std::string(3 * chunk + 5, 'c'),
                                             std::string(chunk - 3, 'd'),
                                             "e",
                                             "",
                                             "last"};
  EXPECT_EQ(lines_of("lines.txt"), expected);
}

TEST(TextFile, RunsOfEqualLinesGiveTheLinesReadLineGives) {
  testing::ScratchDir dir;
  // The fixed seed gives the same files and request sizes on each run, so a failing trial can be
  // repeated.
  std::mt19937 random(8);
  for (int trial = 0; trial < 24; ++trial) {
    // Mostly values of one width, now and then another width, a CR LF or an empty line.
    std::string content;
    std::uniform_int_distribution<int> odd(0, 30);
    // Widths go from 1 to 12, each in two trials. At width 1, the narrower odd line is an empty
    // one.
    const int width = 1 + trial % 12;
    for (int i = 0; i < 8000; ++i) {
      const int pick = odd(random);
      const int w = pick == 0 ? width + 1 : pick == 1 ? width - 1 : width;
      content += std::string(static_cast<size_t>(std::max(w, 0)), static_cast<char>('a' + i % 26));
      content += pick == 2 ? "\r\n" : "\n";
    }
    write_file("values.txt", content);
    const std::vector<std::string> expected = lines_of("values.txt");

    auto file = open_file("values.txt", OpenMode::read);
    std::vector<std::string> got;
    // A limit of 0 is possible as well. It asks for no lines, and the loop then goes on with
    // read_line.
    std::uniform_int_distribution<size_t> most(0, 300);
    for (;;) {
      std::string_view run;
      size_t length = 0;
      const size_t n = file->read_equal_lines(most(random), run, length);
      if (n > 0) {
        // The length includes the LF, so three lines of width 4 come as 15 characters.
        ASSERT_EQ(run.size(), n * length);
        // Copies each line without its LF, as the view doesn't own the text. A CR LF line inside a
        // run would keep its CR here and fail the comparison.
        for (size_t k = 0; k < n; ++k) got.emplace_back(run.substr(k * length, length - 1));
        continue;
      }
      std::string_view line;
      // Reached when no run was given. Taking one line moves the file past whatever stopped the
      // run, and the end of the file ends the loop.
      if (file->read_line(line) != ReadStatus::ok) break;
      got.emplace_back(line);
    }
    ASSERT_EQ(got, expected) << "trial " << trial;
  }
}

TEST(TextFile, TextBuiltInPlaceInPiecesOfAnySize) {
  testing::ScratchDir dir;
  auto file = open_file("out.txt", OpenMode::write);
  std::string expected;
  // The sizes cover an empty piece, one that nearly fills a write chunk, a small one that follows
  // it, and one larger than three chunks.
  for (size_t size : {size_t{0}, size_t{10}, TextFile::kWriteChunk - 5, size_t{3},
                      3 * TextFile::kWriteChunk + 1, size_t{7}}) {
    char* space = file->write_space(size);
    ASSERT_NE(space, nullptr);
    for (size_t i = 0; i < size; ++i)
      space[i] = static_cast<char>('a' + (expected.size() + i) % 26);
    // Gives the same letters as the loop above, although here the index comes from the growing
    // string. After 10 characters, both go on with "k".
    for (size_t i = 0; i < size; ++i) expected += static_cast<char>('a' + expected.size() % 26);
    EXPECT_TRUE(file->commit(size));
  }
  EXPECT_TRUE(file->write_line("end"));
  // Closed before the file is read back, so that no text is left in the buffer.
  EXPECT_TRUE(file->close());
  EXPECT_EQ(read_file("out.txt"), expected + "end\n");
}

TEST(TextFile, NoSpaceToWriteOnceAWriteHasFailed) {
  testing::ScratchDir dir;
  auto file = testing::FailingWrites::full_device("out.txt", OpenMode::write);
  ASSERT_NE(file, nullptr);
  EXPECT_NE(file->write_space(10), nullptr);
  // Succeeds because the text only goes to the buffer; the device isn't asked until the flush.
  // After that failure, asking for space, writing and closing all report failure.
  EXPECT_TRUE(file->write("held in the buffer"));
  EXPECT_FALSE(file->flush());  // the device refuses it
  EXPECT_EQ(file->write_space(10), nullptr);
  EXPECT_FALSE(file->write("x"));
  EXPECT_FALSE(file->close());
  write_file("out.txt", "");
  auto input = open_file("out.txt", OpenMode::read);
  EXPECT_EQ(input->write_space(1), nullptr);  // a file opened for reading takes no text
}

// Stretches given back together (partial pages, an empty and a reversed one, one past the end
// among them) leave the data as it was: a mapped file's pages are read again from the file, and
// the data of a gzip'd file, held in memory as its only copy, is kept.
TEST(TextFile, DataGivenBackInStretchesReadsTheSame) {
  testing::ScratchDir dir;
  std::string content;
  for (int i = 0; content.size() < 200000; ++i) content += std::to_string(i * 7919) + "\n";
  write_file("plain.txt", content);
  gzFile gz = gzopen("packed.txt.gz", "wb");
  ASSERT_NE(gz, nullptr);
  ASSERT_EQ(gzwrite(gz, content.data(), static_cast<unsigned>(content.size())),
            static_cast<int>(content.size()));
  ASSERT_EQ(gzclose(gz), Z_OK);
  const std::vector<std::pair<size_t, size_t>> stretches = {
      {0, 70000}, {70001, 70001},   {90000, 80000},
      {100, 150}, {123457, 190000}, {190000, content.size() + 4096}};
  for (const char* name : {"plain.txt", "packed.txt.gz"}) {
    auto file = open_file(name, OpenMode::read);
    std::string_view line;
    while (file->read_line(line) == ReadStatus::ok) {
    }
    ASSERT_EQ(file->data(), content) << name;
    file->release(stretches);
    file->release(std::span(stretches).first(1));
    EXPECT_EQ(file->data(), content) << name;
  }
}

}  // namespace
}  // namespace tabulex
