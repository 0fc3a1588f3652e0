/*
 * Checks that looks_like_record goes by the first line of a file, packed or not, and says yes to
 * what it can't read.
 */
#include "batch/record_sniff.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::ScratchDir;
using testing::write_file;

// `text` as one gzip member.
std::string gzipped(const std::string& text) {
  // Uses member.gz in the current folder and overwrites it at each call, so a ScratchDir must be
  // alive.
  gzFile gz = gzopen("member.gz", "wb");
  EXPECT_NE(gz, nullptr);
  if (gz == nullptr) return {};
  EXPECT_EQ(gzwrite(gz, text.data(), static_cast<unsigned>(text.size())),
            static_cast<int>(text.size()));
  // Closing writes out what is still buffered and the gzip trailer, so it has to come before the
  // file is read back.
  EXPECT_EQ(gzclose(gz), Z_OK);
  return read_file("member.gz");
}

TEST(RecordSniff, AFileIsJudgedByTheFirstLineOfWhatItHolds) {
  ScratchDir dir;
  const std::string record = "Corrected accelerogram\nstation 12\n";
  const std::string notes = "Station list\ncorrected accelerogram\n";
  // Keeps the 10 bytes of the gzip header, so the file still passes for gzip, and puts junk where
  // the compressed data belongs.
  const std::string damaged = gzipped(record).substr(0, 10) + std::string(40, '\x55');
  const struct {
    const char* name;
    std::string contents;
    bool record;
  } cases[] = {
      {"plain record", record, true},
      {"upper-case record with CR LF", "UNCORRECTED ACCELEROGRAM\r\n", true},
      {"plain text", notes, false},
      {"empty", "", false},
      {"gzip record", gzipped(record), true},
      {"gzip text", gzipped(notes), false},
      {"gzip nothing", gzipped(""), false},
      {"gzip record over two members", gzipped("Corr") + gzipped("ected accelerogram\n"), true},
      // Looked at only at its start, not read whole.
      {"gzip with no line end", gzipped(std::string(4 << 20, 'x')), false},
      // Its conversion says what is wrong with it.
      {"damaged gzip", damaged, true},
  };
  for (const auto& c : cases) {
    write_file("input", c.contents);
    EXPECT_EQ(looks_like_record("input"), c.record) << c.name;
  }
  EXPECT_TRUE(looks_like_record("no such file"));
}

}  // namespace
}  // namespace tabulex
