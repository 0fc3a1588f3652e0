/*
 * Copies computed values into fresh NumPy arrays and lends the memory of an array argument as a
 * span.
 */
#include "arrays.h"

#include <algorithm>
#include <string>

namespace py = pybind11;

namespace tabulex::python {

py::array_t<double> new_array(std::span<const double> values) {
  py::array_t<double> array(values.size());
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

py::array_t<double> new_table(const std::vector<std::vector<double>>& rows) {
  // The first row sets the width: three rows of 91 give shape (3, 91).
  const size_t columns = rows.empty() ? 0 : rows.front().size();
  py::array_t<double> table({rows.size(), columns});
  double* out = table.mutable_data();
  for (const std::vector<double>& row : rows) out = std::copy(row.begin(), row.end(), out);
  return table;
}

std::span<const double> values_of(const DoubleArray& array, const char* what) {
  if (array.ndim() != 1) {
    throw py::value_error(std::string(what) + " must be a 1-D array, not " +
                          std::to_string(array.ndim()) + "-D");
  }
  // Borrowed, not copied: the span is valid only while `array` lives.
  return {array.data(), static_cast<size_t>(array.size())};
}

}  // namespace tabulex::python
