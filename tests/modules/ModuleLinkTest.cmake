# A module that calls code it neither holds nor links fails to link, as the
# build makes it (varnimo_module), and one that uses only its libraries links.
# Run as `cmake -DSOURCE=<source root> -DWORK=<scratch folder>
# -DGENERATOR=<generator> -DCXX=<compiler> -P ModuleLinkTest.cmake`.
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(module_link CXX)
set(CMAKE_CXX_STANDARD 20)
include(${SOURCE}/cmake/Varnimo.cmake)
add_library(host STATIC host.cpp)
varnimo_module(self_contained FOR host SOURCES self_contained.cpp)
varnimo_module(with_library FOR host SOURCES with_library.cpp LIBS m)
varnimo_module(reaching_out FOR host SOURCES reaching_out.cpp)
")
file(WRITE "${WORK}/src/host.cpp" "int HostOnly(int x) { return x + 1; }\n")
file(WRITE "${WORK}/src/self_contained.cpp"
     "extern \"C\" __attribute__((visibility(\"default\"))) int Entry(int x) { return x * 2; }\n")
file(WRITE "${WORK}/src/with_library.cpp" "#include <math.h>
extern \"C\" __attribute__((visibility(\"default\"))) double Entry(double x) { return cbrt(x); }
")
# What the program's own library holds: the module would find it only when
# loaded into the program, if at all.
file(WRITE "${WORK}/src/reaching_out.cpp" "int HostOnly(int x);
extern \"C\" __attribute__((visibility(\"default\"))) int Entry(int x) { return HostOnly(x); }
")

execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/src" -B "${WORK}/build" -G "${GENERATOR}"
                        -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the scratch project does not configure: ${out}${err}")
endif()

set(failed FALSE)
foreach(case "self_contained|0" "with_library|0" "reaching_out|1")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 module)
  list(GET case 1 refused)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}/build" --target ${module}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(refused AND result EQUAL 0)
    message(SEND_ERROR "the module ${module}, which calls the program's own code, linked")
    set(failed TRUE)
  elseif(refused AND NOT "${out}${err}" MATCHES "undefined (reference to `|symbol: )HostOnly")
    message(SEND_ERROR "the module ${module} failed, but not for the call it cannot reach: ${out}${err}")
    set(failed TRUE)
  elseif(NOT refused AND NOT result EQUAL 0)
    message(SEND_ERROR "the module ${module}, which uses only itself and its libraries, does not link: ${out}${err}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "module link test failed")
endif()
