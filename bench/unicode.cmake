varnimo_benchmark(bench_unicode LIBS varnimo_widgets_core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/UnicodeBench.cpp)
