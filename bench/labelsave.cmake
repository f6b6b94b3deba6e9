varnimo_benchmark(bench_labelsave LIBS varnimo_label varnimo_resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LabelSaveBench.cpp)
