#include "bench/support/ResidentPeak.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

// Kilobytes of a line of the process's status: its resident set now
// ("VmRSS") or at its most since the last reset ("VmHWM").
int64_t StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return 0;
}

} // namespace

int64_t ResidentPeakOf(const std::function<void()>& run)
{
    // Free room the heap still holds would be taken again unseen.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // the most so far is now
    const int64_t before = StatusKilobytes("VmRSS");
    run();
    return (StatusKilobytes("VmHWM") - before) * 1024;
}
