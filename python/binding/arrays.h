#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <span>
#include <vector>

namespace tabulex::python {

// A read-only NumPy array over `values`, which `owner` keeps alive: the record's own memory,
// shared with the C++ data without a copy. Read-only, so that what the page or a computation
// later draws from the record is what was read.
template <typename T>
pybind11::array shared_array(const std::vector<T>& values, pybind11::handle owner) {
  pybind11::array array(pybind11::dtype::of<T>(), {values.size()}, {sizeof(T)}, values.data(),
                        owner);
  array.attr("flags").attr("writeable") = false;
  return array;
}

// A fresh array holding `values`.
pybind11::array_t<double> new_array(std::span<const double> values);

// A fresh 2-D array of `rows` (each as long as the first).
pybind11::array_t<double> new_table(const std::vector<std::vector<double>>& rows);

// The values of a 1-D array of numbers as doubles, contiguous; ValueError naming `what` for an
// array of any other shape.
using DoubleArray =
    pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;
std::span<const double> values_of(const DoubleArray& array, const char* what);

}  // namespace tabulex::python
