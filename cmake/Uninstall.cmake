# `cmake -DMANIFEST=<build>/install_manifest.txt -P cmake/Uninstall.cmake`
# (`make uninstall`): takes away what the build's last `cmake --install` put
# in place, as its list names it, and the program's own folders it leaves
# empty, then refreshes the desktop's caches there, so that neither the
# program nor its label file type stays among the desktop's.
#
# Only files under the folder that install used are taken away, judged by
# where they really lie: a line of the list that is relative, climbs out with
# "..", lies elsewhere, or reaches its file through a folder link that leads
# out of the install folder is named and left alone, since the list is a
# plain file anyone with the build folder may have changed. A listed file
# that is itself a link is taken away as a link; what it points to stays.
# The install folder itself must be a plain absolute path that is not the
# root of the file system.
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
# A folder named with ".." could be anywhere the text climbs to, and the root
# (however written, or reached through a link) would put every file of the
# system under it.
if(prefix MATCHES "(^|/)\\.\\.(/|$)")
  message(FATAL_ERROR "Nothing removed: the install folder \"${prefix}\" climbs with \"..\"; install again (make install), then uninstall")
endif()
cmake_path(NORMAL_PATH prefix)
string(REGEX REPLACE "(.)/$" "\\1" prefix "${prefix}")
set(real_prefix "${prefix}")
if(EXISTS "${prefix}")
  file(REAL_PATH "${prefix}" real_prefix)
endif()
if(prefix STREQUAL "/" OR real_prefix STREQUAL "/")
  message(FATAL_ERROR "Nothing removed: the install folder \"${prefix}\" is the root of the file system; install again (make install) into a folder of its own, then uninstall")
endif()

# Whether path, once every link on its way is followed, lies in the install
# folder: the folder it is in is followed, not the path's last part, so a
# link of the install's own is judged by where it stands.
function(varnimo_really_under path var)
  cmake_path(GET path PARENT_PATH folder)
  set(${var} TRUE PARENT_SCOPE)
  if(NOT IS_DIRECTORY "${folder}")
    return()
  endif()
  file(REAL_PATH "${folder}" real_folder)
  cmake_path(IS_PREFIX real_prefix "${real_folder}" under)
  set(${var} ${under} PARENT_SCOPE)
endfunction()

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
  varnimo_really_under("${file}" really)
  if(NOT really)
    message(WARNING "Left alone: \"${file}\" leads out of \"${prefix}\" through a link")
    continue()
  endif()
  if(file MATCHES "^(.*)/applications/varnimo\\.desktop$")
    set(datadir "${CMAKE_MATCH_1}")
  endif()
  # The modules' folder and the documents' are the program's alone.
  if(file MATCHES "^(.*/varnimo)/libvarnimo_[^/]*\\.so$")
    list(APPEND own_folders "${CMAKE_MATCH_1}")
  elseif(file MATCHES "^(.*/doc/varnimo)/")
    list(APPEND own_folders "${CMAKE_MATCH_1}")
  endif()
  if(IS_SYMLINK "${file}")
    message(STATUS "Removing the link: ${file}")
    file(REMOVE "${file}")
  elseif(EXISTS "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${folder}/*")
  varnimo_really_under("${folder}" really)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}" AND really AND NOT left)
    message(STATUS "Removing: ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()

if(datadir)
  varnimo_refresh_desktop_caches("${datadir}")
endif()
