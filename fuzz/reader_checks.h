#pragma once

// The properties every reader of another program's format must keep, whatever its input: no
// crash, no read past the input (the reader gets an exact-size copy, so AddressSanitizer sees
// any overread), an error message of one line naming the input and a line of it, and a record
// whose sections hold as many values (and value texts) as they announce, NaN exactly where a
// bad value is listed; warnings of one line naming the input and a line. CR LF line ends read as
// LF ones.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/read_result.h"

namespace tabulex::fuzz {

inline constexpr size_t kHeadBytes = 4096;
inline const std::string kInputName = "fuzz.in";

inline bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  }
  return true;
}

// Texts a reader vouches for are copied unchecked: each must read back, whole, as its value.
inline void check_plain_texts(const model::Section& section) {
  require(section.longestText <= section.textWidth, "no vouched text is wider than its column");
  for (size_t i = 0; i < section.values.size() && section.textWidth > 0; ++i) {
    const std::string text = section.texts.substr(i * section.textWidth, section.textWidth);
    const size_t start = text.find_first_not_of(' ');
    require(start != std::string::npos, "a vouched text is a number");
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + start, &end);
    require(end == text.c_str() + text.size() && value == section.values[i],
            "a vouched text reads back as its value");
  }
}

inline void check_result(const model::ReadResult& result, size_t lines) {
  if (result.error) {
    const std::string& message = result.error->message;
    require(message.rfind("*" + kInputName + ", line ", 0) == 0,
            "an error message names the input and a line");
    require(message.find('\n') == std::string::npos, "an error message is one line");
    require(result.error->line >= 1 && result.error->line <= lines + 1,
            "an error names a line of the input or the one after it");
    return;
  }
  for (const model::ReadWarning& warning : result.warnings) {
    require(warning.message.rfind("*" + kInputName + ", line ", 0) == 0,
            "a warning names the input and a line");
    require(warning.message.find('\n') == std::string::npos, "a warning is one line");
    require(warning.line >= 1 && warning.line <= lines + 1,
            "a warning names a line of the input or the one after it");
  }
  const model::Record& record = result.record;
  require(!record.channels.empty(), "a record read has a channel");
  size_t nans = 0;
  for (const model::Channel& channel : record.channels) {
    require(!channel.sections.empty(), "a channel read has a section");
    for (const model::Section& section : channel.sections) {
      require(section.values.size() == section.count, "a section holds the values it announces");
      require(section.dt > 0 && std::isfinite(section.dt), "an interval is above 0");
      require(section.textWidth == 0 || section.texts.size() == section.count * section.textWidth,
              "a section holds a text per value");
      for (double v : section.values) nans += std::isnan(v) ? 1 : 0;
      if (section.plainTexts) check_plain_texts(section);
    }
  }
  require(nans == record.badValues.size(), "a value is NaN where a bad value is listed");
  for (const model::BadValue& bad : record.badValues) {
    require(bad.line >= 1 && bad.line <= lines, "a bad value names a line of the input");
  }
}

// Runs `looks` and `read` over `data` as described above.
template <typename Looks, typename Read>
void check_reader(const uint8_t* data, size_t size, Looks looks, Read read) {
  const std::unique_ptr<char[]> copy(new char[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(copy.get(), data, size);
  const std::string_view text(copy.get(), size);
  looks(text);
  looks(text.substr(0, std::min(size, kHeadBytes)));
  size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  const model::ReadResult lf = read(text, kInputName);
  check_result(lf, lines);
  if (text.find('\r') != std::string_view::npos) return;
  std::string crlf;
  crlf.reserve(size + lines);
  for (char c : text) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  const std::unique_ptr<char[]> exact(new char[crlf.size() == 0 ? 1 : crlf.size()]);
  if (!crlf.empty()) std::memcpy(exact.get(), crlf.data(), crlf.size());
  const model::ReadResult both = read(std::string_view(exact.get(), crlf.size()), kInputName);
  require(static_cast<bool>(lf.error) == static_cast<bool>(both.error),
          "CR LF line ends give the same outcome");
  if (lf.error) {
    require(lf.error->message == both.error->message, "CR LF line ends give the same error");
    return;
  }
  require(lf.record.channels.size() == both.record.channels.size(),
          "CR LF line ends give the same channels");
  for (size_t c = 0; c < lf.record.channels.size(); ++c) {
    const auto& a = lf.record.channels[c].sections;
    const auto& b = both.record.channels[c].sections;
    require(a.size() == b.size(), "CR LF line ends give the same sections");
    for (size_t s = 0; s < a.size(); ++s) {
      require(same_values(a[s].values, b[s].values) && a[s].texts == b[s].texts,
              "CR LF line ends give the same values");
    }
  }
}

}  // namespace tabulex::fuzz
