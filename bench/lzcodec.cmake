varnimo_benchmark(bench_lzcodec LIBS varnimo_label Qt6::Core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LzCodecBench.cpp)
