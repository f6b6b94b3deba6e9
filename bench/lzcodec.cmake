# Briefly, the label-sized pictures and the smallest of the growing kinds
# that the plain chained search checks quickly: the pictures of a megabyte
# and more take a minute to make, pack and check.
varnimo_benchmark(bench_lzcodec
  BRIEF_FILTER "-(/([5-9]|1[0-2])$|Growing/[0-2]/|Growing/3/(4|16)$|Mixed/[0-9]+/(1|4|16)$)"
  LIBS varnimo_label ZLIB::ZLIB SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LzCodecBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LzChainedBaseline.cpp)
# The plain chained search the benchmark checks the packer's streams against.
target_sources(bench_lzcodec PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LzPlainChain.cpp)
