varnimo_benchmark(bench_startup LIBS varnimo_app varnimo_resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp)

# The start as a user waits for it: the program and a bare Qt program started
# as processes, each ending at its first paint (the preloaded library).
add_executable(bare_qt_program ${CMAKE_CURRENT_SOURCE_DIR}/startup/BareQtProgram.cpp)
target_compile_options(bare_qt_program PRIVATE ${VARNIMO_WARNINGS})
target_link_libraries(bare_qt_program PRIVATE Qt6::Widgets)
add_library(exit_at_first_paint MODULE ${CMAKE_CURRENT_SOURCE_DIR}/startup/ExitAtFirstPaint.cpp)
target_compile_options(exit_at_first_paint PRIVATE ${VARNIMO_WARNINGS})
target_link_libraries(exit_at_first_paint PRIVATE Qt6::Gui)
add_dependencies(bench_startup varnimo bare_qt_program exit_at_first_paint)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp PROPERTIES COMPILE_DEFINITIONS
    "VARNIMO_PROGRAM=\"$<TARGET_FILE:varnimo>\";BARE_QT_PROGRAM=\"$<TARGET_FILE:bare_qt_program>\";EXIT_AT_FIRST_PAINT=\"$<TARGET_FILE:exit_at_first_paint>\"")
