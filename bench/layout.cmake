varnimo_benchmark(bench_layout LIBS varnimo_rtl SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LayoutBench.cpp)
