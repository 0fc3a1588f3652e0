#pragma once

#include <string>
#include <string_view>

namespace tabulex::plot {

// Text from a record made safe to stand in HTML or SVG, as element content or as an attribute
// value in either kind of quotes: & < > " ' become references. The result is always valid
// UTF-8 and valid XML 1.0, whatever the bytes: a byte that begins no valid UTF-8 sequence is
// taken as Latin-1 (old header lines carry such bytes, a degree sign say), and a control
// character other than tab becomes U+FFFD, since XML allows neither raw.
std::string xml_escaped(std::string_view text);

}  // namespace tabulex::plot
