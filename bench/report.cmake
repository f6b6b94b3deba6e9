varnimo_benchmark(bench_report LIBS varnimo_diagnostics varnimo_resources
                  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ServiceReportBench.cpp)
