# `cmake -DMANIFEST=<build>/install_manifest.txt -P cmake/Uninstall.cmake`
# (`make uninstall`): takes away what the build's last `cmake --install` put
# in place, as its list names it, and the program's own folders it leaves
# empty, then refreshes the desktop's caches there, so that neither the
# program nor its label file type stays among the desktop's.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: \"${MANIFEST}\" is not there (it is written by an install from this build)")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake")

file(STRINGS "${MANIFEST}" installed)
set(datadir "")
set(own_folders "")
foreach(file IN LISTS installed)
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
