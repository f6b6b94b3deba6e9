#pragma once
// Memory a step takes as the system counts it: how much the process's
// resident set grows by at its most while the step runs, blocks mapped apart
// from the heap included.
#include <cstdint>
#include <functional>

int64_t ResidentPeakOf(const std::function<void()>& run);
