#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex {

// Comma-separated values as RFC 4180 writes them: records end with CR LF; a field that holds a
// comma, a double quote, a CR or an LF is enclosed in double quotes, its quotes doubled.
std::string csv_record(const std::vector<std::string>& fields);

// Every record of a CSV text (CR LF or LF line ends; a last record without a line end counts).
// None when a quoted field is never closed or a quote stands inside an unquoted field.
std::optional<std::vector<std::vector<std::string>>> csv_records(std::string_view text);

}  // namespace tabulex
