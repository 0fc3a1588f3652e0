#pragma once

#include <pybind11/pybind11.h>

namespace tabulex::python {

// Each part of the module adds its classes and functions.
void bind_record(pybind11::module_& m);
void bind_compute(pybind11::module_& m);
void bind_convert(pybind11::module_& m);

}  // namespace tabulex::python
