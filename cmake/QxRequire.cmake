# What the build needs is found or the configure step stops, naming what is missing: nothing is
# left out of the build in silence.

# qx_find_package(<package> DEB <Debian package> [find_package arguments...])
macro(qx_find_package qx_package)
  cmake_parse_arguments(QX_FIND "" "DEB" "" ${ARGN})
  find_package(${qx_package} ${QX_FIND_UNPARSED_ARGUMENTS} QUIET)
  if(NOT ${qx_package}_FOUND)
    message(FATAL_ERROR "${qx_package} not found: install ${QX_FIND_DEB} (./run installs every package the build needs)")
  endif()
endmacro()

# qx_require_found(<DEB package> <variable>...): the results of find_library, find_path and
# find_program calls.
function(qx_require_found deb)
  foreach(var ${ARGN})
    if(NOT ${var})
      message(FATAL_ERROR "${var} not found: install ${deb} (./run installs every package the build needs)")
    endif()
  endforeach()
endfunction()

# qx_source_files(<variable> <folder> <name>...) sets <variable> to the named files in <folder>
# (relative to the calling folder), which must all exist: for data a custom command reads, which
# would otherwise fail only once the build reaches it.
function(qx_source_files var dir)
  get_filename_component(base ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(files)
  foreach(name ${ARGN})
    if(NOT EXISTS ${base}/${name})
      message(FATAL_ERROR "Missing file ${base}/${name}")
    endif()
    list(APPEND files ${base}/${name})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
