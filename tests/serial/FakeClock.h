#pragma once
// A millisecond clock that tests set by hand; a sleep moves it on.
#include "serial/SioClock.h"

#include <cstdint>

class FakeSioClock {
public:
    explicit FakeSioClock(uint32_t start = 0) : Now(start)
    {
        SetSioClock([this] { return Now; }, [this](uint32_t ms) { Now += ms; });
    }
    ~FakeSioClock() { SetSioClock({}, {}); }
    FakeSioClock(const FakeSioClock&) = delete;
    FakeSioClock& operator=(const FakeSioClock&) = delete;

    uint32_t Now;
};
