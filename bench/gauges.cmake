varnimo_benchmark(bench_gauges LIBS varnimo_gauges varnimo_resources
                  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GaugesBench.cpp)
