varnimo_benchmark(bench_keywordcrc LIBS varnimo_link ZLIB::ZLIB SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/KeywordCrcBench.cpp)
