varnimo_benchmark(bench_link LIBS varnimo_link varnimo_testsupport SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LinkBench.cpp)
