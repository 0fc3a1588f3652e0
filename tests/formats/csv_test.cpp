/*
 * Checks the CSV writer csv_record by reading its output back, both with csv_records and with the
 * separate, stricter parse_csv of the test support, so that a mistake shared by writer and reader
 * would still show.
 */
#include "formats/csv.h"

#include <gtest/gtest.h>

#include "test_support/csv_reader.h"

namespace tabulex {
namespace {

TEST(Csv, FieldsThatNeedQuotesAreQuotedAndReadBackWhole) {
  const std::vector<std::string> fields = {"plain",      "",         "a,b",     "say \"hi\"",
                                           "two\nlines", "cr\rhere", " spaced "};
  const std::string text = csv_record(fields);
  // Commas, quotes and either line end character call for quotes; blanks and empty fields do not.
  EXPECT_EQ(text, "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\", spaced \r\n");
  auto records = csv_records(text + csv_record({"x", ""}));
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ(records->at(0), fields);
  EXPECT_EQ(records->at(1), (std::vector<std::string>{"x", ""}));
}

TEST(Csv, WhatIsWrittenReadsBackThroughAReaderOfItsOwn) {
  const std::vector<std::string> fields = {"", "\"", ",", "\r\n", "a\"\"b", "é,\r"};
  EXPECT_EQ(testing::parse_csv(csv_record(fields) + csv_record({"end"})),
            (testing::CsvTable{fields, {"end"}}));
  // A bare line feed and a missing last line end are refused here, though csv_records takes both.
  for (const char* bad : {"a\nb\r\n", "a\"b\r\n", "\"a\"b\r\n", "a,b", "\"a\r\n"}) {
    EXPECT_THROW(testing::parse_csv(bad), std::runtime_error) << bad;
  }
}

TEST(Csv, LineEndsAndALastLineWithoutOne) {
  auto records = csv_records("a,b\nc,\"d\"\r\ne,");
  ASSERT_TRUE(records);
  EXPECT_EQ(*records, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}, {"e", ""}}));
  // Empty text gives no records, not one record with an empty field.
  EXPECT_EQ(csv_records("")->size(), 0u);
}

TEST(Csv, MalformedTextIsNoCatalogue) {
  for (const char* text : {"\"never closed\r\n", "a\"b,c\r\n", "\"x\"y,z\r\n"}) {
    EXPECT_FALSE(csv_records(text)) << text;
  }
}

}  // namespace
}  // namespace tabulex
