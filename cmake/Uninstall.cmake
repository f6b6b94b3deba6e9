# `cmake -DMANIFEST=<build>/install_manifest.txt -P cmake/Uninstall.cmake`
# (`make uninstall`): takes away what the build's last `cmake --install` put
# in place, as its list names it, and the program's own folders it leaves
# empty, then refreshes the desktop's caches there, so that neither the
# program nor its label file type stays among the desktop's.
#
# Only files under the folder that install used are taken away: a line of the
# list that is relative, climbs out with "..", or lies elsewhere is named and
# left alone, since the list is a plain file anyone with the build folder may
# have changed.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: \"${MANIFEST}\" is not there (it is written by an install from this build)")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake")

file(STRINGS "${MANIFEST}" installed)

# The install writes its folder beside the list; a list from an install that
# did not gives it by where the program went (<prefix>/bin/varnimo).
get_filename_component(build "${MANIFEST}" DIRECTORY)
set(prefix "")
if(EXISTS "${build}/install_prefix.txt")
  file(READ "${build}/install_prefix.txt" prefix)
  string(STRIP "${prefix}" prefix)
else()
  foreach(file IN LISTS installed)
    if(file MATCHES "^(/.*)/bin/varnimo$")
      set(prefix "${CMAKE_MATCH_1}")
      break()
    endif()
  endforeach()
endif()
if(NOT prefix OR NOT IS_ABSOLUTE "${prefix}")
  message(FATAL_ERROR "Nothing removed: the folder the program was installed in is not known from \"${MANIFEST}\"; install again (make install), then uninstall")
endif()
cmake_path(NORMAL_PATH prefix)

set(datadir "")
set(own_folders "")
foreach(file IN LISTS installed)
  if(file STREQUAL "")
    continue()
  endif()
  set(normal "${file}")
  cmake_path(NORMAL_PATH normal)
  if(NOT IS_ABSOLUTE "${file}" OR NOT normal STREQUAL file)
    message(WARNING "Left alone: \"${file}\" is not a plain absolute path")
    continue()
  endif()
  cmake_path(IS_PREFIX prefix "${file}" under)
  if(NOT under OR file STREQUAL prefix)
    message(WARNING "Left alone: \"${file}\" lies outside \"${prefix}\", where the program was installed")
    continue()
  endif()
  if(file MATCHES "^(.*)/applications/varnimo\\.desktop$")
    set(datadir "${CMAKE_MATCH_1}")
  endif()
  # The TLS module's folder and the documents' are the program's alone.
  if(file MATCHES "^(.*/varnimo)/libvarnimo_smtp_tls\\.so$")
    list(APPEND own_folders "${CMAKE_MATCH_1}")
  elseif(file MATCHES "^(.*/doc/varnimo)/")
    list(APPEND own_folders "${CMAKE_MATCH_1}")
  endif()
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing: ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()

if(datadir)
  varnimo_refresh_desktop_caches("${datadir}")
endif()
