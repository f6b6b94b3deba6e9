#pragma once
// A handle of the system: a file descriptor, a look-up request, an ICMP
// handle.
#include <cstdint>

using HANDLE = intptr_t;
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;
