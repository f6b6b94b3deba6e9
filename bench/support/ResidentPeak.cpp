#include "bench/support/ResidentPeak.h"

#include "tests/support/PeakMemory.h"

#include <malloc.h>

int64_t ResidentPeakOf(const std::function<void()>& run)
{
    // Free room the heap still holds would be taken again unseen.
    malloc_trim(0);
    testsupport::ResetPeakMemory();
    const int64_t before = int64_t(testsupport::MemoryInUseBytes());
    run();
    return int64_t(testsupport::PeakMemoryBytes()) - before;
}
