# Installs the build into a scratch prefix, checks that the program, its manual page and the
# examples are there, and converts an example with the installed program: the outputs must be
# the committed ones.
#
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSCRATCH=... -DBINDIR=... -DMANDIR=... -DDOCDIR=...
#       -P install_test.cmake
foreach(var BUILD_DIR SOURCE_DIR SCRATCH BINDIR MANDIR DOCDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_test.cmake needs -D${var}=...")
  endif()
endforeach()

set(prefix "${SCRATCH}/prefix")
set(work "${SCRATCH}/work")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${work}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(program "${prefix}/${BINDIR}/tabulex")
set(page "${prefix}/${MANDIR}/man1/tabulex.1")
set(example "${prefix}/${DOCDIR}/examples/quake.v2")
foreach(path "${program}" "${page}" "${example}" "${prefix}/${DOCDIR}/README.md"
             "${prefix}/${DOCDIR}/copyright")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(STRINGS "${page}" title REGEX "^\\.TH ")
if(NOT title MATCHES "^\\.TH TABULEX 1 ")
  message(FATAL_ERROR "the manual page has no section 1 title line: '${title}'")
endif()

file(COPY "${example}" DESTINATION "${work}")
execute_process(COMMAND "${program}" quake.v2 overwrite WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed tabulex ended with status ${status}:\n${output}")
endif()

set(expected "${SOURCE_DIR}/examples/expected/quake.v2")
file(GLOB wanted RELATIVE "${expected}" "${expected}/*")
file(GLOB made RELATIVE "${work}" "${work}/*")
list(APPEND wanted quake.v2)
list(SORT wanted)
list(SORT made)
if(NOT made STREQUAL wanted)
  message(FATAL_ERROR "files after the run: ${made}\nexpected: ${wanted}")
endif()
file(GLOB outputs RELATIVE "${expected}" "${expected}/*")
foreach(file IN LISTS outputs)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${work}/${file}" "${expected}/${file}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${file} differs from examples/expected/quake.v2/${file}")
  endif()
endforeach()
message(STATUS "installed into ${prefix}; quake.v2 converted to the expected outputs")
file(REMOVE_RECURSE "${SCRATCH}")
