// Faults that fuzzing found, each kept as a test named after what broke, with the input that
// showed it. The same inputs stay in the corpora under fuzz/corpus/*/regression-*.

#include <gtest/gtest.h>

#include <string>

#include "formats/fields.h"

namespace tabulex {
namespace {

// A real field whose number lies beyond the range of a double was read as 0 and accepted,
// so a header word written "5e1500" passed as a zero sampling interval.
TEST(FuzzFindings, RealFieldBeyondTheRangeOfADoubleWasReadAsZero) {
  struct Case {
    const char* field;
    bool read;
    float value;
  };
  for (const Case& c :
       {Case{"5e1500", false, 0}, Case{"-5e1500", false, 0}, Case{"1.0E+999", false, 0},
        Case{"99999d999", false, 0}, Case{"5e-1500", true, 0}, Case{"-1.0E-999", true, 0},
        Case{"1.5E-03", true, 0.0015f}}) {
    SCOPED_TRACE(c.field);
    float value = -1;
    EXPECT_EQ(read_real_field(c.field, value), c.read);
    if (c.read) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
}  // namespace tabulex
