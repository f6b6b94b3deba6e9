varnimo_benchmark(bench_label LIBS varnimo_label varnimo_resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LabelBench.cpp)
