varnimo_benchmark(bench_lzcodec LIBS varnimo_label ZLIB::ZLIB SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LzCodecBench.cpp)
