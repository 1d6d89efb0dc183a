# SPDX-License-Identifier: BSD-3-Clause
# Building the modules as MEX files.
#
# TK_MEX_HOST selects the host the modules are built for:
#   Octave  - GNU Octave's mex.h, compile and link flags from mkoctfile, suffix .mex
#   MATLAB  - FindMatlab (matlab_add_mex) and MATLAB's own LAPACK and BLAS
#   none    - no modules (the C++ routines and their unit tests only)
# Left empty, the host is detected at every configure run: Octave when mkoctfile is
# found and the LAPACK integers are 32-bit (Octave's LAPACK). A configuration that
# would build no module is an error unless TK_MEX_HOST=none was asked for.
#
# Modules land in ${CMAKE_BINARY_DIR}/mex; the builds that behave as the 32-bit
# Linux builds land in ${CMAKE_BINARY_DIR}/mex-compat32. `cmake --install` copies
# both folders as they are (modules and whatever else lies beside them) to
# <prefix>/${TK_INSTALL_DIR} and <prefix>/${TK_INSTALL_DIR}-compat32, and each
# folder of m-files (tk_add_m_folder) to <prefix>/${TK_INSTALL_DIR}-<folder>.
# Each module's help file lands beside it (tk_copy_help).

set(TK_MEX_DIR "${CMAKE_BINARY_DIR}/mex")
set(TK_MEX_COMPAT32_DIR "${CMAKE_BINARY_DIR}/mex-compat32")
set(TK_MEX_EXPORTS "${CMAKE_CURRENT_LIST_DIR}/mex_exports.map")
set(TK_INSTALL_DIR "ratex-mex" CACHE STRING
    "Folder under the install prefix that receives the modules (the compat32 builds go to <folder>-compat32)")

find_program(TK_MKOCTFILE NAMES mkoctfile)
find_program(TK_OCTAVE_CLI NAMES octave-cli)

# An empty cache entry means "detect": the detected host lives in a normal variable
# of the same name, so installing Octave after a first configure run takes effect.
set(TK_MEX_HOST "" CACHE STRING "Host the modules are built for: Octave, MATLAB or none (empty: detect)")
set_property(CACHE TK_MEX_HOST PROPERTY STRINGS "" Octave MATLAB none)
if(TK_MEX_HOST STREQUAL "")
  if(TK_ILP64)
    message(FATAL_ERROR "TK_ILP64=ON builds modules for MATLAB only (Octave's LAPACK takes 32-bit integers): "
                        "configure with -DTK_MEX_HOST=MATLAB, or -DTK_MEX_HOST=none for the routines alone")
  elseif(NOT TK_MKOCTFILE)
    message(FATAL_ERROR "no host to build the modules for: mkoctfile not found (Debian: apt-get install octave-dev). "
                        "Configure with -DTK_MEX_HOST=MATLAB for MATLAB, or -DTK_MEX_HOST=none for the routines alone")
  endif()
  set(TK_MEX_HOST Octave)
  message(STATUS "Modules are built for Octave (TK_MEX_HOST detected)")
elseif(NOT TK_MEX_HOST MATCHES "^(Octave|MATLAB|none)$")
  message(FATAL_ERROR "TK_MEX_HOST=${TK_MEX_HOST}: use Octave, MATLAB or none")
endif()

if(TK_MEX_HOST STREQUAL "Octave")
  if(TK_ILP64)
    message(FATAL_ERROR "Octave loads only modules built with 32-bit LAPACK integers (TK_ILP64=OFF)")
  endif()
  if(NOT TK_MKOCTFILE)
    message(FATAL_ERROR "mkoctfile not found (Debian: apt-get install octave-dev)")
  endif()
  execute_process(COMMAND ${TK_MKOCTFILE} -p OCTINCLUDEDIR
                  OUTPUT_VARIABLE TK_OCTAVE_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
  message(STATUS "Octave MEX headers: ${TK_OCTAVE_INCLUDE_DIR}")
  execute_process(COMMAND ${TK_MKOCTFILE} -v OUTPUT_VARIABLE _tk_v ERROR_VARIABLE _tk_v)
  string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TK_OCTAVE_VERSION "${_tk_v}")
  add_library(tk_mex_host INTERFACE)
  target_include_directories(tk_mex_host INTERFACE "${TK_OCTAVE_INCLUDE_DIR}/.." "${TK_OCTAVE_INCLUDE_DIR}")
elseif(TK_MEX_HOST STREQUAL "MATLAB")
  find_package(Matlab COMPONENTS MX_LIBRARY)
  if(NOT Matlab_FOUND)
    message(FATAL_ERROR "MATLAB not found: no module can be built (set Matlab_ROOT_DIR to MATLAB's folder)")
  endif()
  add_library(tk_mex_host INTERFACE)
  target_include_directories(tk_mex_host INTERFACE ${Matlab_INCLUDE_DIRS})
endif()

# The complex API: separate real and imaginary arrays (the default) or interleaved
# (re, im) pairs. GNU Octave up to 8.3 gives an interleaved complex array that it
# creates itself (the conversion of a complex diagonal matrix such as 1i*eye(n) at
# the call, or any complex array of mxCreateDoubleMatrix) storage for only half of
# its pairs (Octave bug #64687, fixed in 8.4): the interleaved build overruns the
# heap on such inputs there. MATLAB's R2018a API is the interleaved one.
option(TK_MEX_INTERLEAVED "Build the modules against the interleaved complex MEX API (unsafe on Octave up to 8.3)" OFF)
if(TK_MEX_INTERLEAVED AND TK_MEX_HOST STREQUAL "Octave" AND TK_OCTAVE_VERSION VERSION_LESS 8.4)
  message(WARNING "TK_MEX_INTERLEAVED=ON with Octave ${TK_OCTAVE_VERSION}: complex diagonal inputs "
                  "(1i*eye(n)) corrupt the heap in Octave before 8.4 (bug #64687)")
endif()

if(TK_MEX_INTERLEAVED AND TARGET tk_mex_host)
  target_compile_definitions(tk_mex_host INTERFACE MX_HAS_INTERLEAVED_COMPLEX=1)
endif()

# tk_copy_help(<name> <folder> <compat32>)
#
# Copies help/<name>.m of the calling folder (help/compat32/<name>.m first for a
# compat32 build, where it behaves differently) into <folder>, when it exists. The
# file holds comments only: beside <name>.mex, the host runs the MEX file and
# `help <name>` shows the comments. Its %!test blocks, after the help text, are run
# by `test <file>`, `pkg test` and ctest (octave.helpfile.<target>).
function(tk_copy_help name folder compat32)
  _tk_help_source(${name} "${compat32}" src)
  if(src)
    configure_file("${src}" "${folder}/${name}.m" COPYONLY)
  endif()
endfunction()

# _tk_help_source(<name> <compat32> <variable>): the help file of the calling
# folder that tk_copy_help copies, or "" when there is none.
function(_tk_help_source name compat32 var)
  set(src "${CMAKE_CURRENT_SOURCE_DIR}/help/${name}.m")
  if(compat32 AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/help/compat32/${name}.m")
    set(src "${CMAKE_CURRENT_SOURCE_DIR}/help/compat32/${name}.m")
  endif()
  if(NOT EXISTS "${src}")
    set(src "")
  endif()
  set(${var} "${src}" PARENT_SCOPE)
endfunction()

# cmake --install: a module folder goes as it is (modules, help files) to its
# folder under the prefix, ready for addpath.
function(_tk_install_folder dir)
  get_property(done GLOBAL PROPERTY TK_INSTALLED_FOLDERS)
  if(dir IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TK_INSTALLED_FOLDERS "${dir}")
  if(dir STREQUAL TK_MEX_COMPAT32_DIR)
    set(dest "${TK_INSTALL_DIR}-compat32")
  else()
    set(dest "${TK_INSTALL_DIR}")
  endif()
  install(DIRECTORY "${dir}/" DESTINATION "${dest}" USE_SOURCE_PERMISSIONS)
endfunction()

# tk_check_modules(): after the subsystems, a configuration for a host that would
# build no module at all is an error.
function(tk_check_modules)
  # Only the deliverables count, not the modules of the benchmarks and the tests.
  get_property(targets GLOBAL PROPERTY TK_MEX_TARGETS)
  if(NOT TK_MEX_HOST STREQUAL "none" AND NOT targets)
    message(FATAL_ERROR "no module to build for ${TK_MEX_HOST}: TK_SUBSYSTEMS (${TK_SUBSYSTEMS}) names no "
                        "folder with modules; use -DTK_MEX_HOST=none for the routines alone")
  endif()
endfunction()

# tk_add_mex(<target> [OUTPUT_NAME <function name>] [COMPAT32 | TESTS | BENCH]
#            SOURCES ... [LIBRARIES ...] [DEFINITIONS ...])
#
# One module: its gateway sources plus the static routine libraries it carries,
# compiled with the preprocessor DEFINITIONS given, and its help file
# (tk_copy_help). A deliverable lands in mex/ (COMPAT32: mex-compat32/) and is
# installed; a module of the tests alone (TESTS) lands in test-mex/, one of the
# benchmarks (BENCH) in bench-mex/, neither installed nor packaged.
function(tk_add_mex target)
  cmake_parse_arguments(ARG "COMPAT32;TESTS;BENCH" "OUTPUT_NAME" "SOURCES;LIBRARIES;DEFINITIONS" ${ARGN})
  if(NOT TARGET tk_mex_host)
    return()
  endif()
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${target})
  endif()
  if(ARG_TESTS)
    set(outdir ${CMAKE_BINARY_DIR}/test-mex)
    set_property(GLOBAL APPEND PROPERTY TK_MEX_TEST_TARGETS ${target})
  elseif(ARG_BENCH)
    set(outdir ${CMAKE_BINARY_DIR}/bench-mex)
  else()
    if(ARG_COMPAT32)
      set(outdir ${TK_MEX_COMPAT32_DIR})
    else()
      set(outdir ${TK_MEX_DIR})
    endif()
    tk_copy_help(${ARG_OUTPUT_NAME} ${outdir} "${ARG_COMPAT32}")
    set_property(GLOBAL APPEND PROPERTY TK_MEX_TARGETS ${target})
    _tk_install_folder("${outdir}")
  endif()

  if(TK_MEX_HOST STREQUAL "MATLAB")
    if(TK_MEX_INTERLEAVED)
      set(api R2018a)
    else()
      set(api R2017b)
    endif()
    matlab_add_mex(NAME ${target} MODULE ${api} SRC ${ARG_SOURCES} OUTPUT_NAME ${ARG_OUTPUT_NAME}
                   LINK_TO tk_mex tk_mex_host ${ARG_LIBRARIES})
    # $<1:...>: multi-configuration generators add no Release/ or Debug/ folder.
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY $<1:${outdir}>
                          RUNTIME_OUTPUT_DIRECTORY $<1:${outdir}>)
  else()
    add_library(${target} MODULE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE tk_mex tk_mex_host ${ARG_LIBRARIES})
    set_target_properties(${target} PROPERTIES
      PREFIX "" SUFFIX ".mex" OUTPUT_NAME ${ARG_OUTPUT_NAME}
      LIBRARY_OUTPUT_DIRECTORY ${outdir})
    # Only mexFunction leaves the module; -Bsymbolic binds the module's own calls to its own copies.
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic "-Wl,--version-script=${TK_MEX_EXPORTS}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TK_MEX_EXPORTS})
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  # What the tests over all modules read (tests/CMakeLists.txt).
  _tk_help_source(${ARG_OUTPUT_NAME} "${ARG_COMPAT32}" help)
  set_target_properties(${target} PROPERTIES TK_FUNCTION "${ARG_OUTPUT_NAME}" TK_COMPAT32 "${ARG_COMPAT32}"
                        TK_HELP_FILE "${help}")
endfunction()

# tk_add_octave_test(<name> <script> [COMPAT32] [PATHS <folder>...])
#
# Runs the %!test blocks of <script> in octave-cli with the module folder (and the
# PATHS folders: of the source tree when relative) on the path.
function(tk_add_octave_test name script)
  cmake_parse_arguments(ARG "COMPAT32" "" "PATHS" ${ARGN})
  if(NOT TK_MEX_HOST STREQUAL "Octave" OR NOT TK_OCTAVE_CLI OR NOT TK_BUILD_TESTS)
    return()
  endif()
  if(ARG_COMPAT32)
    set(dir ${TK_MEX_COMPAT32_DIR})
  else()
    set(dir ${TK_MEX_DIR})
  endif()
  get_filename_component(script "${script}" ABSOLUTE)
  set(paths)
  foreach(p IN LISTS ARG_PATHS)
    if(NOT IS_ABSOLUTE "${p}")
      set(p "${PROJECT_SOURCE_DIR}/${p}")
    endif()
    list(APPEND paths --path "${p}")
  endforeach()
  add_test(NAME octave.${name}
           COMMAND ${TK_OCTAVE_CLI} --norc --no-history --no-window-system --quiet
                   --path "${PROJECT_SOURCE_DIR}/tests/octave" ${paths}
                   --eval "tk_run_test('${script}', '${dir}')")
  set_tests_properties(octave.${name} PROPERTIES LABELS octave TIMEOUT 600)
  tk_octave_test_environment(octave.${name})
endfunction()

# tk_add_m_folder(<folder> [FILES <m-file>...] [PRIVATE <m-file>...] [NEEDS <subsystem>...])
#
# A folder of m-files that goes beside the modules (the parallel layer, the worked
# examples, the model layer): the FILES of the calling source folder (paths
# relative to it; default its *.m) are copied, side by side, to
# ${CMAKE_BINARY_DIR}/<folder> at build time, the PRIVATE ones (default its
# private/*.m) to <folder>/private, installed to <prefix>/${TK_INSTALL_DIR}-<folder>
# by cmake --install, and put beside the modules in the Octave package
# (package/Makefile copies every folder that tk_write_m_folders lists, less its
# Contents.m). Copies whose source has gone are removed at configure time. The
# %!test blocks of the FILES are registered by tests/CMakeLists.txt
# (octave.mfile.<name>) when the subsystems of NEEDS are built. A new folder needs
# this call alone.
function(tk_add_m_folder folder)
  cmake_parse_arguments(ARG "" "" "FILES;PRIVATE;NEEDS" ${ARGN})
  if(NOT ARG_FILES)
    file(GLOB ARG_FILES RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.m")
  endif()
  if(NOT ARG_PRIVATE)
    file(GLOB ARG_PRIVATE RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/private/*.m")
  endif()
  set(tested TRUE)
  foreach(sub IN LISTS ARG_NEEDS)
    if(NOT sub IN_LIST TK_SUBSYSTEMS)
      set(tested FALSE)
    endif()
  endforeach()
  set(outdir "${CMAKE_BINARY_DIR}/${folder}")
  set(outputs "")
  foreach(kind IN ITEMS FILES PRIVATE)
    set(dest "${outdir}")
    set(inst "${TK_INSTALL_DIR}-${folder}")
    if(kind STREQUAL "PRIVATE")
      string(APPEND dest "/private")
      string(APPEND inst "/private")
    endif()
    set(sources "")
    set(names "")
    foreach(f IN LISTS ARG_${kind})
      get_filename_component(src "${f}" ABSOLUTE)
      get_filename_component(name "${f}" NAME)
      add_custom_command(OUTPUT "${dest}/${name}"
                         COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${dest}/${name}"
                         DEPENDS "${src}")
      list(APPEND sources "${src}")
      list(APPEND names "${name}")
      list(APPEND outputs "${dest}/${name}")
      if(kind STREQUAL "FILES" AND tested)
        set_property(GLOBAL APPEND PROPERTY TK_M_FILES "${folder}|${src}")
      endif()
    endforeach()
    # a copy whose file is no longer listed would still be installed and packaged
    file(GLOB copies "${dest}/*.m")
    foreach(copy IN LISTS copies)
      get_filename_component(name "${copy}" NAME)
      if(NOT name IN_LIST names)
        file(REMOVE "${copy}")
      endif()
    endforeach()
    if(sources)
      install(FILES ${sources} DESTINATION "${inst}")
    endif()
  endforeach()
  add_custom_target(tk_m_${folder} ALL DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY TK_M_FOLDERS ${folder})
endfunction()

# tk_write_m_folders(): ${CMAKE_BINARY_DIR}/tk_m_folders.txt names the folders of
# tk_add_m_folder, one a line, for the package's Makefile and the install test.
function(tk_write_m_folders)
  get_property(folders GLOBAL PROPERTY TK_M_FOLDERS)
  string(REPLACE ";" "\n" text "${folders}")
  file(WRITE "${CMAKE_BINARY_DIR}/tk_m_folders.txt" "${text}\n")
endfunction()

# tk_add_octave_tests_target(): the target octave_tests builds what the Octave tests
# load (every module, the test modules, the m-file folders) and nothing else: no
# C++ unit test, no benchmark module.
function(tk_add_octave_tests_target)
  add_custom_target(octave_tests)
  get_property(mex GLOBAL PROPERTY TK_MEX_TARGETS)
  get_property(test_mex GLOBAL PROPERTY TK_MEX_TEST_TARGETS)
  get_property(folders GLOBAL PROPERTY TK_M_FOLDERS)
  list(TRANSFORM folders PREPEND tk_m_)
  if(mex OR test_mex OR folders)
    add_dependencies(octave_tests ${mex} ${test_mex} ${folders})
  endif()
endfunction()

# tk_octave_test_environment(<test>)
#
# The environment of a test that loads the modules into Octave processes.
function(tk_octave_test_environment test)
  if(TK_SANITIZE)
    # Octave itself is not instrumented: the sanitizer runtimes are preloaded. Tests
    # that ask for impossibly large outputs need malloc to fail rather than abort.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
                    OUTPUT_VARIABLE ubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_property(TEST ${test} PROPERTY ENVIRONMENT
                 "LD_PRELOAD=${asan}:${ubsan}"
                 "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:allocator_may_return_null=1")
  endif()
endfunction()

# The Octave package (pkg install builds the modules from source): cmake --build
# <build> --target octave_package writes <build>/ratexmex-<version>.tar.gz.
set(TK_OCTAVE_PACKAGE "${CMAKE_BINARY_DIR}/ratexmex-${PROJECT_VERSION}.tar.gz")
add_custom_target(octave_package
  COMMAND "${CMAKE_COMMAND}" "-DTK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DTK_PACKAGE=${TK_OCTAVE_PACKAGE}"
          "-DTK_VERSION=${PROJECT_VERSION}" -P "${CMAKE_CURRENT_LIST_DIR}/TkOctavePackage.cmake"
  COMMENT "Octave package ${TK_OCTAVE_PACKAGE}" VERBATIM)

# tk_add_install_test(): cmake --install into a scratch prefix, then octave-cli with
# the installed folders alone on the path calls the modules; and configurations
# without modules are refused.
function(tk_add_install_test)
  if(NOT TK_MEX_HOST STREQUAL "Octave" OR NOT TK_OCTAVE_CLI OR NOT TK_BUILD_TESTS)
    return()
  endif()
  add_test(NAME cmake.configure
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/check_configure.sh" "${CMAKE_COMMAND}"
                   "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/configure-check")
  set_tests_properties(cmake.configure PROPERTIES LABELS "configure;once" TIMEOUT 300 COST 50)
  add_test(NAME octave.install
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/check_install.sh" "${CMAKE_COMMAND}"
                   "${CMAKE_BINARY_DIR}" "${TK_OCTAVE_CLI}" "${TK_INSTALL_DIR}")
  set_tests_properties(octave.install PROPERTIES LABELS octave TIMEOUT 600)
  tk_octave_test_environment(octave.install)
endfunction()
