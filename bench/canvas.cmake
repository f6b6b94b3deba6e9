varnimo_benchmark(bench_canvas LIBS varnimo_gui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CanvasBench.cpp)
