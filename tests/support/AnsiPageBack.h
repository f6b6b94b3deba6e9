#pragma once
// Puts the ANSI code page back to the configured one when a test that chose
// another (SetAnsiCodePageForTesting) leaves, however it leaves.
#include "platform/os/CodePages.h"

namespace testsupport {

struct TAnsiPageBack {
    TAnsiPageBack() = default;
    TAnsiPageBack(const TAnsiPageBack&) = delete;
    TAnsiPageBack& operator=(const TAnsiPageBack&) = delete;
    ~TAnsiPageBack() { SetAnsiCodePageForTesting(0); }
};

} // namespace testsupport
