/*
 * Reads VARNIMO_BOUND_STRETCH once, on the first call, and keeps it in a function-local static;
 * trailing characters or a value outside 1 to 100 give 1.
 */
#include "tests/support/BoundStretch.h"

#include <cstdlib>

namespace testsupport {

int BoundStretch()
{
    static const int stretch = [] {
        const char* text = std::getenv("VARNIMO_BOUND_STRETCH");
        if (!text)
            return 1;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        return end != text && *end == '\0' && value >= 1 && value <= 100 ? int(value) : 1;
    }();
    return stretch;
}

} // namespace testsupport
