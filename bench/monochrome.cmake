varnimo_benchmark(bench_monochrome LIBS varnimo_label SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MonochromeBench.cpp)
