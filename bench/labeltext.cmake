varnimo_benchmark(bench_labeltext LIBS varnimo_label varnimo_resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LabelTextBench.cpp)
