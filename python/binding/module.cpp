/*
 * Assembles the _tabulex extension module from the parts the binding files register.
 */
#include "bindings.h"

PYBIND11_MODULE(_tabulex, m) {
  m.doc() = "The compiled part of the tabulex package; import tabulex instead.";
  tabulex::python::bind_record(m);
  tabulex::python::bind_compute(m);
  tabulex::python::bind_convert(m);
}
