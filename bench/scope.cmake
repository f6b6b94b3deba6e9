varnimo_benchmark(bench_scope LIBS varnimo_diagnostics varnimo_resources Qt6::Charts
                  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ScopeChartsBench.cpp)
