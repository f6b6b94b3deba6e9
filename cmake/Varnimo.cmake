# Build helpers shared by every folder.

set(VARNIMO_WARNINGS -Wall -Wextra)

# What the sanitizers are told in the sanitizer build: stop at the first fault,
# and leave alone the leaks of system libraries (fontconfig, Qt's font
# database, D-Bus) that live until the process ends.
if(VARNIMO_SANITIZE)
  set(VARNIMO_SANITIZER_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer-suppressions.txt:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# varnimo_sources(<var> <pattern> [<sub-folder>...]): the files of the current
# source folder matching the pattern, and of each named sub-folder.
function(varnimo_sources var pattern)
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  foreach(sub ${ARGN})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} has no sub-folder ${sub}")
    endif()
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/${pattern})
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS ${globs})
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# varnimo_library(<target> [SUBDIRS <folders>...] [DEPS <targets>...])
# One library per source folder, made of every .cpp and .h in it (and in the
# SUBDIRS it is arranged in, if any). The DEPS are the lower layers (and
# outside libraries) the folder may use.
function(varnimo_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  varnimo_sources(sources *.cpp ${ARG_SUBDIRS})
  # Headers are listed too, so that AUTOMOC sees a new Q_OBJECT header at once.
  varnimo_sources(headers *.h ${ARG_SUBDIRS})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# varnimo_test(<target> LIBS <targets>... [LABEL unit|gui|e2e] [SOURCES extra...]
#              [SUBDIRS <folders>...])
# One GoogleTest program per folder under tests/, made of every .cpp in it
# (and in the SUBDIRS that mirror a library's sub-folders).
function(varnimo_test target)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;SOURCES;SUBDIRS" ${ARGN})
  varnimo_sources(sources *.cpp ${ARG_SUBDIRS})
  if(NOT sources AND NOT ARG_SOURCES)
    return()
  endif()
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(VARNIMO_SANITIZE AND ARG_LABEL STREQUAL "e2e")
    # The sanitizer build runs the unit and window tests only: the end-to-end
    # program stays a target (folders may add to it) that is neither built nor run.
    add_executable(${target} EXCLUDE_FROM_ALL ${sources} ${ARG_SOURCES})
    return()
  endif()
  add_executable(${target} ${sources} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} varnimo_testsupport
                        GTest::gtest GTest::gmock GTest::gtest_main)
  set(output ${PROJECT_BINARY_DIR}/test-output/${target})
  target_compile_definitions(${target} PRIVATE
      VARNIMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      VARNIMO_TEST_OUTPUT="${output}")
  if(ARG_LABEL STREQUAL "e2e")
    add_test(NAME ${target}
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
  set(environment QT_QPA_PLATFORM=offscreen VARNIMO_TEST_OUTPUT=${output} ${VARNIMO_SANITIZER_ENVIRONMENT})
  set_tests_properties(${target} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${environment}" TIMEOUT 600)
  if(ARG_LABEL STREQUAL "e2e")
    # The real program runs on the X server that xvfb-run starts.
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "VARNIMO_TEST_OUTPUT=${output}")
  endif()
endfunction()

# varnimo_benchmark(<target> LIBS <targets>... SOURCES <files>...)
# A Google Benchmark program; CTest runs it briefly so that it keeps working.
function(varnimo_benchmark target)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark varnimo_bench_main)
  target_compile_definitions(${target} PRIVATE VARNIMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${target} COMMAND ${target} --benchmark_min_time=0.01)
  set_tests_properties(${target} PROPERTIES LABELS bench
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
