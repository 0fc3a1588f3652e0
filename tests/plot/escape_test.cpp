#include "plot/escape.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/number_text.h"

namespace tabulex::plot {
namespace {

TEST(XmlEscaped, MarkupAndOddBytesBecomeSafeText) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Station <A&B> \"north\" 'up'", "Station &lt;A&amp;B&gt; &quot;north&quot; &#39;up&#39;"},
      {"</svg><script>x</script>", "&lt;/svg&gt;&lt;script&gt;x&lt;/script&gt;"},
      {"cm/s\xC2\xB2, \xE2\x80\x94 ok", "cm/s\xC2\xB2, \xE2\x80\x94 ok"},  // valid UTF-8 kept
      {"30\xB0 N", "30\xC2\xB0 N"},                          // a Latin-1 degree sign becomes UTF-8
      {"bad \xE2\x82 end", "bad \xC3\xA2\xEF\xBF\xBD end"},  // cut sequence: Latin-1 then U+FFFD
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                      // overlong form: not taken as '/'
      {"a\x01"
       "b\tc\x7F",
       "a\xEF\xBF\xBD"
       "b\tc\xEF\xBF\xBD"},  // controls; tab kept
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(xml_escaped(c.in), c.out) << c.in;
}

TEST(NumberText, CompactAndLocaleFree) {
  EXPECT_EQ(fixed_text(-0.0001, 2), "0.00");
  EXPECT_EQ(fixed_text(-0.0, 0), "0");
  EXPECT_EQ(fixed_text(1234567.891, 1), "1234567.9");
  EXPECT_EQ(significant_text(123456, 4), "1.235e+05");
  EXPECT_EQ(significant_text(0.012345, 3), "0.0123");
  const struct {
    long long tenths;
    std::string text;
  } tenths[] = {{0, "0"}, {5, "0.5"}, {-5, "-0.5"}, {1234, "123.4"}, {-1230, "-123"}};
  for (const auto& c : tenths) {
    std::string out;
    append_tenths(out, c.tenths);
    EXPECT_EQ(out, c.text);
  }
}

}  // namespace
}  // namespace tabulex::plot
