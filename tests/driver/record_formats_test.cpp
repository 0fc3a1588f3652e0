#include "driver/record_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/foreign_conversion.h"
#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

TEST(RecordFormats, TheFirstBytesPickTheReader) {
  const struct {
    std::string_view start;
    const char* reader;  // null: no reader
  } cases[] = {
      {"Corrected accelerogram\nstation 12\n", "relmo"},
      {"RESPONSE SPECTRA\r\n", "relmo"},
      {"raw", "relmo"},  // a first line without its end
      {"Station list\ncorrected accelerogram\n", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const RecordReader* reader = reader_for(c.start);
    if (c.reader == nullptr) {
      EXPECT_EQ(reader, nullptr) << c.start;
    } else {
      ASSERT_NE(reader, nullptr) << c.start;
      EXPECT_EQ(reader->name, c.reader);
    }
  }
}

// Files whose first line begins with a volume word of the program's own go to the shared format's
// reader when the line carries its format tag.
TEST(RecordFormats, OtherFormatsAreKnownByWhatTheyHold) {
  const struct {
    const char* fixture;
    const char* reader;
  } cases[] = {
      {"peer.at2", "peer"}, {"cosmos.v1", "cosmos"}, {"knet.ns", "knet"}, {"esm.asc", "esm"}};
  for (const auto& c : cases) {
    const std::string text = testing::read_file(std::string(TABULEX_SOURCE_DIR) +
                                                "/tests/fixtures/formats/" + c.fixture);
    const RecordReader* reader = reader_for(text);
    ASSERT_NE(reader, nullptr) << c.fixture;
    EXPECT_EQ(reader->name, c.reader);
  }
}

TEST(RecordFormats, OtherFormatsNameOutputsByTheNameLessItsLastExtension) {
  const struct {
    const char* input;
    const char* stem;
  } cases[] = {
      {"data/RSN6_IMPVALL.I_I-ELC180.AT2", "rsn6_impvall.i_i-elc180"},
      {"RSN6_IMPVALL.I_I-ELC180.AT2.gz", "rsn6_impvall.i_i-elc180"},
      {"XYZ0010301021305.NS", "xyz0010301021305"},
      {"record", "record"},
      {".hidden.asc", "hidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(foreign_stem(c.input), c.stem) << c.input;
}

}  // namespace
}  // namespace tabulex
