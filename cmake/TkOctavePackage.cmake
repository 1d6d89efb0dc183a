# SPDX-License-Identifier: BSD-3-Clause
# Makes the Octave package: cmake -DTK_SOURCE_DIR=<source> -DTK_PACKAGE=<file.tar.gz>
#   -DTK_VERSION=<version> -P TkOctavePackage.cmake
#
# The tarball holds ratexmex/ with DESCRIPTION, COPYING and src/: the project's
# sources (src/ratex-mex) and the Makefile through which `pkg install` builds the
# modules on the user's machine. Hidden folders and build trees (folders holding a
# CMakeCache.txt) stay out.
foreach(var TK_SOURCE_DIR TK_PACKAGE TK_VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TkOctavePackage.cmake: ${var} not given")
  endif()
endforeach()

get_filename_component(out_dir "${TK_PACKAGE}" DIRECTORY)
set(stage "${out_dir}/octave-package-stage")
set(root "${stage}/ratexmex")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${root}/src/ratex-mex")

string(TIMESTAMP TK_DATE "%Y-%m-%d" UTC)
configure_file("${TK_SOURCE_DIR}/package/DESCRIPTION.in" "${root}/DESCRIPTION" @ONLY)
file(COPY "${TK_SOURCE_DIR}/package/COPYING" DESTINATION "${root}")
file(COPY "${TK_SOURCE_DIR}/package/Makefile" DESTINATION "${root}/src")

file(GLOB entries RELATIVE "${TK_SOURCE_DIR}" "${TK_SOURCE_DIR}/*")
foreach(entry IN LISTS entries)
  set(path "${TK_SOURCE_DIR}/${entry}")
  if(entry MATCHES "^\\." OR EXISTS "${path}/CMakeCache.txt")
    continue()
  endif()
  file(COPY "${path}" DESTINATION "${root}/src/ratex-mex")
endforeach()

file(REMOVE "${TK_PACKAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${TK_PACKAGE}" ratexmex
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${TK_PACKAGE}")
endif()
file(REMOVE_RECURSE "${stage}")
message(STATUS "Octave package: ${TK_PACKAGE}")
