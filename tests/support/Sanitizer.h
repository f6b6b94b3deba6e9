#pragma once
// Whether this test program is built with AddressSanitizer, which makes every
// memory access of the program several times dearer.
#if defined(__SANITIZE_ADDRESS__)
#define VARNIMO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNIMO_TEST_ASAN 1
#endif
#endif

namespace testsupport {

#ifdef VARNIMO_TEST_ASAN
inline constexpr bool UnderSanitizer = true;
#else
inline constexpr bool UnderSanitizer = false;
#endif

} // namespace testsupport
