varnimo_benchmark(bench_netcodec LIBS varnimo_net OpenSSL::Crypto SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/NetCodecBench.cpp)
