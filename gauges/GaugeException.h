#pragma once
// The exception the gauges raise when a value is outside what they accept
// ("Value out of range.").
#include "platform/rtl/Exceptions.h"

VARNIMO_EXCEPTION(EGaugeException, Exception)

inline constexpr const char* SGaugeValueOutOfRange = "Value out of range.";
