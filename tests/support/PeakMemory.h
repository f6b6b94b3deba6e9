#pragma once
// Resident memory of this process, for tests that bound what an operation
// costs in memory: the peak is reset, the operation runs, the peak is read.
#include "tests/support/Sanitizer.h"

#include <fstream>
#include <string>

namespace testsupport {

// Under AddressSanitizer freed memory is held back in quarantine and every
// allocation carries shadow: the peak then tells nothing of the program, and
// tests bound it only in the ordinary build.
inline constexpr bool PeakMemoryTells = !UnderSanitizer;

// Makes the peak the memory in use now (Linux 4.0 and later).
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A line of /proc/self/status in bytes ("VmHWM" the peak, "VmRSS" now).
inline size_t StatusBytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return size_t(std::stoull(line.substr(name.size() + 1))) * 1024;
    return 0;
}

inline size_t PeakMemoryBytes()
{
    return StatusBytes("VmHWM");
}

inline size_t MemoryInUseBytes()
{
    return StatusBytes("VmRSS");
}

} // namespace testsupport
