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
    target_link_libraries(tk_lapack INTERFACE ${Matlab_LAPACK_LIBRARY} ${Matlab_BLAS_LIBRARY})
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
endif()
