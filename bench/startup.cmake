varnimo_benchmark(bench_startup LIBS varnimo_app varnimo_resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StartupBench.cpp)
