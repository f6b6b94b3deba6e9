// The main of every benchmark program: the benchmarks, then their ratios.
#include "bench/support/BenchRatios.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int result = RunBenchmarksWithRatios();
    benchmark::Shutdown();
    return result;
}
