# Build helpers shared by every folder.

set(VARNIMO_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 takes its own inlined string code for writes out of bounds (false
  # alarms it keeps quiet in system headers, but not in headers it reads back
  # from a precompiled header).
  list(APPEND VARNIMO_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()

# What the sanitizers are told in the sanitizer build: stop at the first fault,
# and leave alone the leaks of system libraries (fontconfig, Qt's font
# database, D-Bus) that live until the process ends. Code under the
# sanitizers runs three to five times slower, and more on a busy machine: the
# tests' bounds against hangs are stretched five times
# (tests/support/BoundStretch.h).
if(VARNIMO_SANITIZE)
  set(VARNIMO_SANITIZER_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer-suppressions.txt:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "VARNIMO_BOUND_STRETCH=5")
endif()

# Test programs' own code is compiled without optimization: it runs little and
# mostly calls the libraries, which keep theirs, and optimizing it cost half
# of all compiling.
set(VARNIMO_TEST_OPTIONS -O0)

# One precompiled header per kind of target (cmake/pch/): Qt Core or Qt Widgets,
# each with or without GoogleTest. Each is compiled once, by a small target of
# its own, and every target of that kind reuses it, so a precompiled header is
# not compiled again for each library and test program.
function(varnimo_precompiled_header name header)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE <cmake/pch/${header}>)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# varnimo_links_widgets(<target> <var> [<libraries>...]): whether the target
# links, directly or through the libraries it links, one of the libraries
# named (Qt Widgets when none is named): whether its units see Qt Widgets.
function(varnimo_links_widgets target var)
  set(wanted ${ARGN})
  if(NOT wanted)
    set(wanted Qt6::Widgets)
  endif()
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending)
  endif()
  set(seen)
  set(result FALSE)
  while(pending)
    list(POP_FRONT pending item)
    # $<BUILD_INTERFACE:x> and other wrappers: look at the target inside.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item IN_LIST wanted)
      set(result TRUE)
      break()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
  endwhile()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# The toolkit's libraries of windows, printing and pictures, which no library
# below the windows links or includes (cmake/window-free/ stands before their
# headers on such a library's compile line).
set(VARNIMO_WINDOW_LIBRARIES Qt6::Widgets Qt6::PrintSupport Qt6::Svg Qt6::SvgWidgets Qt6::Charts
    Qt6::OpenGLWidgets)

# Each library of ours, with the folder's files it is made of and the
# libraries it builds on, one line each in <build>/layers.txt, from which
# scripts/check-layers learns the layers: a file includes only headers of its
# own library and of the libraries its library builds on.
function(varnimo_layer target files)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  set(deps "")
  foreach(link IN LISTS links)
    if(link MATCHES "^varnimo_")
      list(APPEND deps ${link})
    endif()
  endforeach()
  set(relative "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
    list(APPEND relative ${name})
  endforeach()
  list(JOIN deps "," deps)
  list(JOIN relative "," relative)
  set_property(GLOBAL APPEND PROPERTY VARNIMO_LAYERS "${target}\t${deps}\t${relative}")
endfunction()

function(varnimo_write_layers)
  get_property(layers GLOBAL PROPERTY VARNIMO_LAYERS)
  list(JOIN layers "\n" text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layers.txt CONTENT "${text}\n" @ONLY)
endfunction()

# varnimo_precompile(<target> [TESTS]): the target's units use the precompiled
# header of its kind.
function(varnimo_precompile target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  varnimo_links_widgets(${target} widgets)
  if(widgets)
    set(kind widgets)
  else()
    set(kind core)
  endif()
  if(ARG_TESTS)
    string(APPEND kind _tests)
  endif()
  target_precompile_headers(${target} REUSE_FROM varnimo_pch_${kind})
endfunction()

# Libraries and test programs are compiled in unity batches: a unit spends
# most of its time reading our own headers (windows, labels) and compiling
# the inline code they hold, which a batch does once for all its units. Units
# whose helpers share a name with another unit's of the same target, or that
# open a namespace to the units after them, are compiled on their own
# (cmake/UnityApart.cmake lists them); a new one that clashes shows as a
# redefinition in a "unity_" file. -DVARNIMO_UNITY=OFF compiles every unit on
# its own.
option(VARNIMO_UNITY "Compile libraries and test programs in unity batches" ON)
set(VARNIMO_UNITY_BATCH 16)
include(${CMAKE_CURRENT_LIST_DIR}/UnityApart.cmake)
function(varnimo_unity target sources)
  if(NOT VARNIMO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VARNIMO_UNITY_BATCH})
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST VARNIMO_UNITY_APART)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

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

# The moc step learns which files to scan from its own last run, so a file
# that arrives with a checkout would never be scanned: when a target's list
# of files changes, its moc step is made to run again.
function(varnimo_rescan_when_listed target files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_files.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${files}")
  endif()
endfunction()

# varnimo_library(<target> [NO_WIDGETS] [SUBDIRS <folders>...] [DEPS <targets>...]
#                 [ONLY <names>...] [EXCEPT <names>...])
# One library per source folder, made of every .cpp and .h in it (and in the
# SUBDIRS it is arranged in, if any). The DEPS are the lower layers (and
# outside libraries) the folder may use. A folder whose windows sit above a
# part that has none makes two libraries: ONLY names the files (without
# extension) of the one, EXCEPT leaves them out of the other.
# NO_WIDGETS: a library below the windows. It links none of the toolkit's
# window, printing or picture libraries, directly or through its DEPS (that
# stops the configuring), and its units see none of their headers in any form
# ("QWidget", "QtWidgets/QWidget", "qwidget.h"): an include of one fails to
# compile. What it needs of the windows it reaches through a hook that the
# window library installs (platform/rtl/WaitHold.h).
function(varnimo_library target)
  cmake_parse_arguments(ARG "NO_WIDGETS" "" "DEPS;SUBDIRS;ONLY;EXCEPT" ${ARGN})
  varnimo_sources(sources *.cpp ${ARG_SUBDIRS})
  # Headers are listed too, so that AUTOMOC sees a new Q_OBJECT header at once.
  varnimo_sources(headers *.h ${ARG_SUBDIRS})
  foreach(kind ONLY EXCEPT)
    if(ARG_${kind})
      list(JOIN ARG_${kind} "|" names)
      set(pattern "/(${names})\\.(cpp|h)$")
      if(kind STREQUAL "ONLY")
        set(mode INCLUDE)
      else()
        set(mode EXCLUDE)
      endif()
      list(FILTER sources ${mode} REGEX "${pattern}")
      list(FILTER headers ${mode} REGEX "${pattern}")
    endif()
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS} ${VARNIMO_LIBRARY_OPTIONS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if(ARG_NO_WIDGETS)
      target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/window-free)
    endif()
    varnimo_precompile(${target})
    varnimo_unity(${target} "${sources}")
    varnimo_rescan_when_listed(${target} "${sources};${headers}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  varnimo_layer(${target} "${sources};${headers}")
  if(ARG_NO_WIDGETS)
    varnimo_links_widgets(${target} windows ${VARNIMO_WINDOW_LIBRARIES})
    if(windows)
      message(FATAL_ERROR "${target} is a library below the windows, but one of its DEPS (${ARG_DEPS}) "
                          "links a library of windows, printing or pictures: reach what it needs through "
                          "a hook that the window library installs")
    endif()
  endif()
endfunction()

# varnimo_test(<target> LIBS <targets>... [LABEL unit|gui|e2e] [SOURCES extra...]
#              [SUBDIRS <folders>...] [SHARDS <n> [COST <c>]] [ENVIRONMENT <VAR=value>...]
#              [WALKS <filter>])
# One GoogleTest program per folder under tests/, made of every .cpp in it
# (and in the SUBDIRS that mirror a library's sub-folders). Paths reach tests
# at run time (tests/support/BuildPaths.h, the test's ENVIRONMENT), never on
# the compile line, so that a clone in another folder reuses the compiler cache.
# SHARDS runs the program as that many CTest tests, each with its share of the
# program's tests (GoogleTest's sharding): programs whose tests mostly wait for
# peers and windows then wait side by side; COST (100 unless given) orders the
# shards of the longest programs before the others. EACH runs every test of the
# program as a CTest test of its own (see varnimo_add_each_test). Each test
# may run 20 minutes: a guard against a hang, which a long shard on a machine
# busy with other builds and tests stays far below.
# `make test` runs the unit and window tests in the sanitizer build only (they
# run there under stricter checks; built here too they were built twice). The
# WALKS (a GoogleTest filter) are their tests that walk every zoom or bar width
# here but only some under the sanitizers, whose code runs several times
# slower: here they are a CTest test of their own, labelled `walk`, which
# `make test` runs here with the end-to-end tests.
function(varnimo_test target)
  cmake_parse_arguments(ARG "EACH" "LABEL;SHARDS;COST;WALKS" "LIBS;SOURCES;SUBDIRS;ENVIRONMENT" ${ARGN})
  varnimo_sources(sources *.cpp ${ARG_SUBDIRS})
  if(NOT sources AND NOT ARG_SOURCES)
    return()
  endif()
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 100)
  endif()
  set(exclude)
  if(VARNIMO_SANITIZE AND ARG_LABEL STREQUAL "e2e")
    # The sanitizer build runs the unit and window tests only: it leaves the
    # end-to-end programs out of its builds.
    set(exclude EXCLUDE_FROM_ALL)
  else()
    set_property(GLOBAL APPEND PROPERTY VARNIMO_CHECKS ${target})
  endif()
  if(NOT VARNIMO_SANITIZE AND NOT ARG_LABEL STREQUAL "e2e" AND NOT ARG_WALKS)
    set_property(GLOBAL APPEND PROPERTY VARNIMO_UNIT_PROGRAMS ${target})
  endif()
  add_executable(${target} ${exclude} ${sources} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS} ${VARNIMO_TEST_OPTIONS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} varnimo_testsupport
                        GTest::gtest GTest::gmock GTest::gtest_main)
  varnimo_precompile(${target} TESTS)
  # End-to-end tests each name the keys and menus they press: they stay apart.
  if(NOT ARG_LABEL STREQUAL "e2e")
    varnimo_unity(${target} "${sources}")
  endif()
  varnimo_rescan_when_listed(${target} "${sources};${ARG_SOURCES}")
  set(output ${PROJECT_BINARY_DIR}/test-output/${target})
  if(ARG_LABEL STREQUAL "e2e")
    # The real program runs on an X server of the test's own.
    set(command ${PROJECT_SOURCE_DIR}/tests/e2e/run-on-xvfb $<TARGET_FILE:${target}>)
    set(environment VARNIMO_TEST_OUTPUT=${output} ${ARG_ENVIRONMENT})
  else()
    set(command ${target})
    # Windows open within their screen: the tests' screen is a desktop's, not
    # the offscreen platform's 800 by 600.
    set(environment QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen-screen.json VARNIMO_TEST_OUTPUT=${output} ${VARNIMO_SANITIZER_ENVIRONMENT}
        ${ARG_ENVIRONMENT})
  endif()
  if(ARG_WALKS AND NOT VARNIMO_SANITIZE)
    add_test(NAME ${target}/walks COMMAND ${command})
    set_tests_properties(${target}/walks PROPERTIES LABELS walk TIMEOUT 1200 COST ${ARG_COST} ENVIRONMENT
        "${environment};GTEST_FILTER=${ARG_WALKS}")
    list(APPEND environment GTEST_FILTER=-${ARG_WALKS})
  endif()
  if(ARG_EACH)
    varnimo_add_each_test(${target} "${command}" "${ARG_LABEL}" "${environment}" "${sources};${ARG_SOURCES}")
    return()
  endif()
  if(ARG_SHARDS EQUAL 1)
    add_test(NAME ${target} COMMAND ${command})
    set_tests_properties(${target} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${environment}" TIMEOUT 1200)
    varnimo_e2e_processors(${target} ${ARG_LABEL})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}/${shard} COMMAND ${command})
    # The programs worth sharing out are the long ones: started first (the
    # longest shards before the others, by COST), they do not keep the run
    # waiting at its end.
    set_tests_properties(${target}/${shard} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 1200 COST ${ARG_COST} ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# One CTest test per GoogleTest test that the sources declare (TEST, TEST_F,
# TEST_P at the start of a line), each choosing its test with a filter: long
# tests then run side by side and none waits behind another, whatever their
# order. A last test runs whatever the others' filters leave (a test declared
# otherwise, or added since CMake last ran), so that no test is ever left out.
function(varnimo_add_each_test target command label environment sources)
  set(filters)
  foreach(source ${sources})
    file(STRINGS ${source} declarations REGEX "^TEST(_F|_P)?\\( *[A-Za-z0-9_]+ *, *[A-Za-z0-9_]+ *\\)")
    foreach(declaration ${declarations})
      string(REGEX MATCH "^TEST(_F|_P)?\\( *([A-Za-z0-9_]+) *, *([A-Za-z0-9_]+)" name "${declaration}")
      set(test ${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
      if(CMAKE_MATCH_1 STREQUAL "_P")
        # Instantiations name the test <prefix>/<suite>.<name>/<parameter>.
        set(test */${test}/*)
      endif()
      list(APPEND filters ${test})
    endforeach()
  endforeach()
  foreach(filter ${filters} LEFT)
    if(filter STREQUAL "LEFT")
      string(REPLACE ";" ":" others "${filters}")
      set(name ${target}/others)
      set(filter -${others})
    else()
      string(REGEX REPLACE "[*/]" "" name ${filter})
      set(name ${target}/${name})
    endif()
    add_test(NAME ${name} COMMAND ${command})
    # Started before the unit tests, so that none of them keeps the run waiting at its end.
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 1200 COST 100 ENVIRONMENT
                         "${environment};GTEST_FILTER=${filter}")
    varnimo_e2e_processors(${name} ${label})
  endforeach()
endfunction()

# An end-to-end test keeps an X server, the program and the test's client busy
# at once, painting and grabbing: CTest counts it as four of its jobs, so that
# `ctest -j N` runs N / 4 of them side by side and fills the rest with unit
# tests, however many cores N was made for. Run all together, dozens of X
# servers and programs would start at the same moment and share the cores out
# so thinly that each waited minutes for its turn.
function(varnimo_e2e_processors test label)
  if(label STREQUAL "e2e")
    set_tests_properties(${test} PROPERTIES PROCESSORS 4)
  endif()
endfunction()

# varnimo_benchmark(<target> [BRIEF_FILTER <regex>] LIBS <targets>... SOURCES <files>...)
# A Google Benchmark program; CTest runs it briefly so that it keeps working.
# BRIEF_FILTER narrows that brief run to the benchmarks it matches (a leading
# "-" leaves out those it matches), for a program whose large inputs take
# long to make and check; `make bench` still runs them all.
function(varnimo_benchmark target)
  cmake_parse_arguments(ARG "" "BRIEF_FILTER" "LIBS;SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark varnimo_bench_main)
  varnimo_precompile(${target})
  set(brief --benchmark_min_time=0.01)
  if(ARG_BRIEF_FILTER)
    list(APPEND brief "--benchmark_filter=${ARG_BRIEF_FILTER}")
  endif()
  add_test(NAME ${target} COMMAND ${target} ${brief})
  set_tests_properties(${target} PROPERTIES LABELS bench
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen-screen.json"
      TIMEOUT 1200)
endfunction()

# varnimo_programs_target(<name>): a target that builds every program, module and
# generated file the build makes by default, but the unit and window test
# programs (VARNIMO_UNIT_PROGRAMS). Libraries come in as what those link.
function(varnimo_programs_target name)
  get_property(unit_programs GLOBAL PROPERTY VARNIMO_UNIT_PROGRAMS)
  set(folders ${PROJECT_SOURCE_DIR})
  set(programs)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(apart ${target} EXCLUDE_FROM_ALL)
      if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY|UTILITY)$" AND NOT apart
         AND NOT target IN_LIST unit_programs)
        list(APPEND programs ${target})
      endif()
    endforeach()
  endwhile()
  add_custom_target(${name})
  add_dependencies(${name} ${programs})
endfunction()

# varnimo_module(<target> FOR <library> SOURCES <files>... LIBS <libraries>...):
# a part of the program that the program loads when first needed
# (platform/os/ProgramModules.h), so that its start neither loads nor binds
# the LIBS: a shared object beside the program, built with <library> (the
# library that loads it), exporting only its entry.
# A module reaches the program only through the interface its entry returns:
# every symbol it uses must come from itself or its LIBS, which the link
# checks (a call into the program's own code fails to link, instead of
# failing when the module is first loaded). The sanitizer build leaves the
# check out: its runtime lives in the program, not in the modules.
function(varnimo_module target)
  cmake_parse_arguments(ARG "" "FOR" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VARNIMO_WARNINGS} -fvisibility=hidden)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(NOT VARNIMO_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR} AUTOMOC OFF)
  add_dependencies(${ARG_FOR} ${target})
endfunction()
