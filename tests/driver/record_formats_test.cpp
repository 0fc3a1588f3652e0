#include "driver/record_formats.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tabulex
