varnimo_benchmark(bench_scope LIBS varnimo_diagnostics varnimo_resources
                  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ScopeChartsBench.cpp)
