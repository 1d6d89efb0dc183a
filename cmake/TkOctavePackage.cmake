# SPDX-License-Identifier: BSD-3-Clause
# Makes the Octave package: cmake -DTK_SOURCE_DIR=<source> -DTK_PACKAGE=<file.tar.gz>
#   -DTK_VERSION=<version> -P TkOctavePackage.cmake
#
# The tarball holds ratexmex/ with DESCRIPTION, COPYING (the project's LICENSE) and
# src/: the project's sources (src/ratex-mex) and the Makefile through which
# `pkg install` builds the modules on the user's machine. The sources are the files
# git tracks (as they are in the working tree), less the hidden ones (.ci/,
# .gitignore): nothing else that lies in the tree (build folders, editor files,
# plots) goes in. The source folder must therefore be a git checkout.
foreach(var TK_SOURCE_DIR TK_PACKAGE TK_VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TkOctavePackage.cmake: ${var} not given")
  endif()
endforeach()

find_program(TK_GIT NAMES git)
if(NOT TK_GIT)
  message(FATAL_ERROR "the package is made from the files git tracks: git not found")
endif()
execute_process(COMMAND "${TK_GIT}" -c core.quotepath=off ls-files
                WORKING_DIRECTORY "${TK_SOURCE_DIR}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE tracked ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the package is made from the files git tracks, and ${TK_SOURCE_DIR} is no git checkout: ${err}")
endif()
string(REPLACE "\n" ";" tracked "${tracked}")

get_filename_component(out_dir "${TK_PACKAGE}" DIRECTORY)
set(stage "${out_dir}/octave-package-stage")
set(root "${stage}/ratexmex")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${root}/src/ratex-mex")

string(TIMESTAMP TK_DATE "%Y-%m-%d" UTC)
configure_file("${TK_SOURCE_DIR}/package/DESCRIPTION.in" "${root}/DESCRIPTION" @ONLY)
configure_file("${TK_SOURCE_DIR}/LICENSE" "${root}/COPYING" COPYONLY)
configure_file("${TK_SOURCE_DIR}/package/Makefile" "${root}/src/Makefile" COPYONLY)

set(n 0)
foreach(f IN LISTS tracked)
  if(f MATCHES "^\"")
    # git quotes a name with control characters, quotes or backslashes
    message(FATAL_ERROR "tracked file with an unusual name: ${f}")
  elseif(f MATCHES "^\\.")
    continue()   # hidden: .ci/, .gitignore
  endif()
  if(NOT EXISTS "${TK_SOURCE_DIR}/${f}")
    message(FATAL_ERROR "${f} is tracked by git but missing from ${TK_SOURCE_DIR} (restore or git rm it)")
  endif()
  get_filename_component(d "${f}" DIRECTORY)
  file(COPY "${TK_SOURCE_DIR}/${f}" DESTINATION "${root}/src/ratex-mex/${d}")
  math(EXPR n "${n} + 1")
endforeach()

file(REMOVE "${TK_PACKAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${TK_PACKAGE}" ratexmex
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${TK_PACKAGE}")
endif()
file(REMOVE_RECURSE "${stage}")
message(STATUS "Octave package: ${TK_PACKAGE} (${n} tracked files)")
