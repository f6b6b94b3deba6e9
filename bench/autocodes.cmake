varnimo_benchmark(bench_autocodes LIBS varnimo_label SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AutocodesBench.cpp)
