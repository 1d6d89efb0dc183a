# SPDX-License-Identifier: BSD-3-Clause
# LAPACK and BLAS with one integer width for every call.
#
# Default: 32-bit integers (the LAPACK that GNU Octave uses).
# TK_ILP64: 64-bit integers (MATLAB's LAPACK; on Debian, libopenblas64-dev).
#
# Defines the interface target tk::lapack.

include(CheckIncludeFileCXX)

if(TK_ILP64)
  set(BLA_SIZEOF_INTEGER 8)
else()
  set(BLA_SIZEOF_INTEGER 4)
endif()

if(NOT TARGET tk_lapack)
  add_library(tk_lapack INTERFACE)
  add_library(tk::lapack ALIAS tk_lapack)

  if(TK_MATLAB_LAPACK)
    # Given by hand: the LAPACK and BLAS libraries to link.
    target_link_libraries(tk_lapack INTERFACE ${TK_MATLAB_LAPACK})
  elseif(TK_MEX_HOST STREQUAL "MATLAB")
    # Modules for MATLAB use MATLAB's own LAPACK and BLAS (64-bit integers).
    if(NOT TK_ILP64)
      message(FATAL_ERROR "MATLAB's LAPACK takes 64-bit integers: configure with -DTK_ILP64=ON")
    endif()
    # FindMatlab knows no LAPACK: mwlapack and mwblas lie beside MATLAB's libmx
    # (bin/glnxa64, bin/maci64 or bin/maca64, extern/lib/win64/microsoft or mingw64).
    get_filename_component(_tk_mx_dir "${Matlab_MX_LIBRARY}" DIRECTORY)
    set(_tk_mw_dirs "${_tk_mx_dir}")
    foreach(arch glnxa64 maci64 maca64)
      list(APPEND _tk_mw_dirs "${Matlab_ROOT_DIR}/bin/${arch}")
    endforeach()
    list(APPEND _tk_mw_dirs "${Matlab_ROOT_DIR}/extern/lib/win64/microsoft" "${Matlab_ROOT_DIR}/extern/lib/win64/mingw64")
    foreach(v TK_MATLAB_MWLAPACK TK_MATLAB_MWBLAS)  # found under another MATLAB: look again
      string(FIND "${${v}}" "${Matlab_ROOT_DIR}/" at)
      if(NOT at EQUAL 0)
        unset(${v} CACHE)
      endif()
    endforeach()
    find_library(TK_MATLAB_MWLAPACK NAMES mwlapack libmwlapack PATHS ${_tk_mw_dirs} NO_DEFAULT_PATH)
    find_library(TK_MATLAB_MWBLAS NAMES mwblas libmwblas PATHS ${_tk_mw_dirs} NO_DEFAULT_PATH)
    if(NOT TK_MATLAB_MWLAPACK OR NOT TK_MATLAB_MWBLAS)
      message(FATAL_ERROR "MATLAB's mwlapack or mwblas not found under ${Matlab_ROOT_DIR} "
                          "(looked in ${_tk_mw_dirs}); name the libraries with -DTK_MATLAB_LAPACK=\"lapack;blas\"")
    endif()
    message(STATUS "MATLAB's LAPACK and BLAS: ${TK_MATLAB_MWLAPACK}, ${TK_MATLAB_MWBLAS}")
    target_link_libraries(tk_lapack INTERFACE "${TK_MATLAB_MWLAPACK}" "${TK_MATLAB_MWBLAS}")
  else()
    set(BLA_VENDOR OpenBLAS)
    find_package(LAPACK)
    if(NOT LAPACK_FOUND)
      unset(BLA_VENDOR)
      find_package(LAPACK REQUIRED)
    endif()
    target_link_libraries(tk_lapack INTERFACE ${LAPACK_LIBRARIES})
  endif()

  find_path(TK_LAPACK_H_DIR lapack.h PATH_SUFFIXES lapacke openblas)
  if(NOT TK_LAPACK_H_DIR)
    message(FATAL_ERROR "lapack.h not found (Debian: apt-get install liblapacke-dev)")
  endif()
  target_include_directories(tk_lapack INTERFACE ${TK_LAPACK_H_DIR})
  if(TK_ILP64)
    target_compile_definitions(tk_lapack INTERFACE LAPACK_ILP64)
  endif()

  # How the library spells its Fortran symbols: dgemm_ (lower_, the GNU and MKL
  # convention on Linux and macOS), dgemm (lower: MATLAB's libraries on Windows) or
  # DGEMM (UPPER). Every LAPACK and BLAS name goes through lapack.h's LAPACK_GLOBAL.
  if(WIN32 AND TK_MEX_HOST STREQUAL "MATLAB")
    set(_tk_default_symbols lower)
  else()
    set(_tk_default_symbols lower_)
  endif()
  set(TK_LAPACK_SYMBOLS "${_tk_default_symbols}" CACHE STRING "LAPACK/BLAS symbol names: lower_ (dgemm_), lower (dgemm) or UPPER (DGEMM)")
  set_property(CACHE TK_LAPACK_SYMBOLS PROPERTY STRINGS lower_ lower UPPER)
  if(TK_LAPACK_SYMBOLS STREQUAL "lower_")
    target_compile_definitions(tk_lapack INTERFACE LAPACK_GLOBAL_PATTERN_LC)
  elseif(TK_LAPACK_SYMBOLS STREQUAL "lower")
    target_compile_definitions(tk_lapack INTERFACE LAPACK_GLOBAL_PATTERN_MC)
  elseif(TK_LAPACK_SYMBOLS STREQUAL "UPPER")
    target_compile_definitions(tk_lapack INTERFACE LAPACK_GLOBAL_PATTERN_UC)
  else()
    message(FATAL_ERROR "TK_LAPACK_SYMBOLS=${TK_LAPACK_SYMBOLS}: use lower_, lower or UPPER")
  endif()
endif()
