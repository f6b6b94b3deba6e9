# `make uninstall` takes away what the install put under its folder, and
# nothing a changed list names elsewhere: relative lines, lines that climb
# out with "..", absolute paths outside the folder, and paths that leave it
# through a link stay; a recorded folder that is the root or climbs is
# refused.
# Run as `cmake -DSOURCE=<source root> -DWORK=<scratch folder> -P UninstallTest.cmake`.
set(failed FALSE)
macro(fail text)
  message(SEND_ERROR "${text}")
  set(failed TRUE)
endmacro()

foreach(recorded TRUE FALSE)
  set(root "${WORK}/uninstall-${recorded}")
  file(REMOVE_RECURSE "${root}")
  set(prefix "${root}/prefix")
  set(build "${root}/build")
  set(inside "${prefix}/bin/varnimo" "${prefix}/share/doc/varnimo/README.md"
             "${prefix}/share/applications/varnimo.desktop")
  set(outside "${root}/outside/keep.txt" "${prefix}-other/keep.txt")
  foreach(file IN LISTS inside outside)
    file(WRITE "${file}" "x")
  endforeach()
  file(WRITE "${build}/relative/keep.txt" "x")
  set(manifest "${build}/install_manifest.txt")
  string(JOIN "\n" lines ${inside} ${outside} "relative/keep.txt" "${prefix}/../outside/keep.txt"
         "${prefix}/share/../../outside/keep.txt" "")
  file(WRITE "${manifest}" "${lines}")
  if(recorded)
    file(WRITE "${build}/install_prefix.txt" "${prefix}\n")
  endif()

  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${SOURCE}/cmake/Uninstall.cmake
                  WORKING_DIRECTORY "${build}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    fail("uninstall failed (recorded folder: ${recorded}): ${out}${err}")
  endif()
  foreach(file IN LISTS inside)
    if(EXISTS "${file}")
      fail("${file} under the install folder stayed (recorded folder: ${recorded})")
    endif()
  endforeach()
  if(EXISTS "${prefix}/share/doc/varnimo")
    fail("the program's emptied document folder stayed")
  endif()
  foreach(file IN LISTS outside ITEMS "${build}/relative/keep.txt")
    if(NOT EXISTS "${file}")
      fail("${file} outside the install folder was removed (recorded folder: ${recorded})")
    endif()
  endforeach()
  if(NOT err MATCHES "outside")
    fail("the lines left alone are not named: ${err}")
  endif()
endforeach()

# A list from which the folder cannot be known removes nothing.
set(root "${WORK}/uninstall-unknown")
file(REMOVE_RECURSE "${root}")
file(WRITE "${root}/outside/keep.txt" "x")
file(WRITE "${root}/build/install_manifest.txt" "${root}/outside/keep.txt\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${root}/build/install_manifest.txt
                        -P ${SOURCE}/cmake/Uninstall.cmake RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  fail("a list without the install folder was taken as one")
endif()
if(NOT EXISTS "${root}/outside/keep.txt")
  fail("a list without the install folder removed a file")
endif()

# Links inside the install folder: one to a folder outside, through which the
# list names a module, and one listed file that is itself a link to a file
# outside. The link goes; nothing outside does.
set(root "${WORK}/uninstall-links")
file(REMOVE_RECURSE "${root}")
set(prefix "${root}/prefix")
set(manifest "${root}/build/install_manifest.txt")
file(WRITE "${prefix}/bin/varnimo" "x")
file(WRITE "${root}/elsewhere/varnimo/libvarnimo_print.so" "x")
file(WRITE "${root}/outside/target.txt" "x")
file(CREATE_LINK "${root}/elsewhere" "${prefix}/lib" SYMBOLIC)
file(CREATE_LINK "${root}/outside/target.txt" "${prefix}/bin/varnimo-link" SYMBOLIC)
file(CREATE_LINK "${root}/outside" "${prefix}/share" SYMBOLIC)
string(JOIN "\n" lines "${prefix}/bin/varnimo" "${prefix}/lib/varnimo/libvarnimo_print.so"
       "${prefix}/bin/varnimo-link" "${prefix}/share/target.txt" "")
file(WRITE "${manifest}" "${lines}")
file(WRITE "${root}/build/install_prefix.txt" "${prefix}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${SOURCE}/cmake/Uninstall.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("uninstall with links in the install folder failed: ${out}${err}")
endif()
foreach(file "${root}/elsewhere/varnimo/libvarnimo_print.so" "${root}/outside/target.txt")
  if(NOT EXISTS "${file}")
    fail("${file}, reached through a link in the install folder, was removed")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${root}/elsewhere/varnimo")
  fail("the module folder outside, reached through a link, was removed")
endif()
foreach(file "${prefix}/bin/varnimo" "${prefix}/bin/varnimo-link")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    fail("${file} in the install folder stayed")
  endif()
endforeach()
# The messages come wrapped at blanks.
string(REGEX REPLACE "[ \n]+" " " flat "${err}")
if(NOT flat MATCHES "libvarnimo_print.so\" leads out of" OR NOT flat MATCHES "target.txt\" leads out of")
  fail("the lines reached through a link are not named: ${err}")
endif()

# An install folder that is itself a link (/usr/local leading to /opt/local):
# what was installed through it goes.
set(root "${WORK}/uninstall-linked-prefix")
file(REMOVE_RECURSE "${root}")
file(WRITE "${root}/real/bin/varnimo" "x")
file(WRITE "${root}/real/lib/varnimo/libvarnimo_print.so" "x")
file(CREATE_LINK "${root}/real" "${root}/prefix" SYMBOLIC)
string(JOIN "\n" lines "${root}/prefix/bin/varnimo" "${root}/prefix/lib/varnimo/libvarnimo_print.so" "")
file(WRITE "${root}/build/install_manifest.txt" "${lines}")
file(WRITE "${root}/build/install_prefix.txt" "${root}/prefix\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${root}/build/install_manifest.txt
                        -P ${SOURCE}/cmake/Uninstall.cmake RESULT_VARIABLE result OUTPUT_VARIABLE out
                        ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("uninstall through a linked install folder failed: ${out}${err}")
endif()
foreach(file "${root}/real/bin/varnimo" "${root}/real/lib/varnimo/libvarnimo_print.so")
  if(EXISTS "${file}")
    fail("${file}, installed through a linked install folder, stayed: ${err}")
  endif()
endforeach()
if(EXISTS "${root}/real/lib/varnimo")
  fail("the emptied module folder under a linked install folder stayed")
endif()

# A recorded folder that is the root, however written or reached, or that
# climbs with "..", removes nothing and says why.
set(root "${WORK}/uninstall-prefixes")
file(REMOVE_RECURSE "${root}")
file(WRITE "${root}/outside/keep.txt" "x")
file(WRITE "${root}/prefix/bin/varnimo" "x")
file(CREATE_LINK "/" "${root}/to-root" SYMBOLIC)
set(cases
    "/|root of the file system"
    "//|root of the file system"
    "/.|root of the file system"
    "${root}/to-root|root of the file system"
    "${root}/prefix/..|climbs with"
    "${root}/prefix/../outside|climbs with"
    "${root}/prefix/bin/../..|climbs with")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 recorded)
  list(GET case 1 reason)
  file(WRITE "${root}/build/install_prefix.txt" "${recorded}\n")
  string(JOIN "\n" lines "${root}/outside/keep.txt" "${root}/prefix/bin/varnimo"
         "${root}/to-root${root}/outside/keep.txt" "${root}/prefix/../outside/keep.txt" "")
  file(WRITE "${root}/build/install_manifest.txt" "${lines}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${root}/build/install_manifest.txt
                          -P ${SOURCE}/cmake/Uninstall.cmake RESULT_VARIABLE result OUTPUT_VARIABLE out
                          ERROR_VARIABLE err)
  if(result EQUAL 0)
    fail("the install folder \"${recorded}\" was taken")
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${err}")
  if(NOT flat MATCHES "Nothing removed" OR NOT flat MATCHES "${reason}")
    fail("the install folder \"${recorded}\" is refused without saying it ${reason}: ${err}")
  endif()
  foreach(file "${root}/outside/keep.txt" "${root}/prefix/bin/varnimo")
    if(NOT EXISTS "${file}")
      fail("the install folder \"${recorded}\" removed ${file}")
      file(WRITE "${file}" "x")
    endif()
  endforeach()
endforeach()

if(failed)
  message(FATAL_ERROR "uninstall test failed")
endif()
