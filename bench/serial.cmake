varnimo_benchmark(bench_serial_terminal LIBS varnimo_serial_terminal varnimo_resources vterm
                  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SerialTerminalBench.cpp)
varnimo_benchmark(bench_serial_port LIBS varnimo_serial varnimo_resources
                  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SerialPortBench.cpp)
# Its recorded terminal session lies in the source folder.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/SerialTerminalBench.cpp PROPERTIES
    COMPILE_DEFINITIONS VARNIMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
