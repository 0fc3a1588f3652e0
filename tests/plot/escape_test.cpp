#include "plot/escape.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tabulex::plot
