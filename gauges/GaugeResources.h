#pragma once
// The bitmaps the gauges are drawn from (digit strips, clock separators,
// AM/PM marks, markers, lamps, LEDs and button glyphs), made by drawing
// rather than read from files. Each is known by its resource name (looked up
// without regard to case) and has the size, layout and colours the gauges
// expect of it: e.g. "NUM13x24" is 13 cells of 13 x 24 pixels, segments grey
// (unlit) and silver (lit) on black.
#include "platform/rtl/Types.h"

#include <cstdint>

class TBitmap;

// Loads the named bitmap into Into; false (Into left alone) for an unknown name.
bool LoadGaugeBitmap(TBitmap* Into, const AnsiString& Name);

// The lit bars of the digits 0 to 9 on a seven-segment display: bit 1 top,
// 2 middle, 4 bottom, 8 upper left, 16 upper right, 32 lower left, 64 lower
// right (128 is the decimal point).
inline constexpr uint8_t SevenSegmentPatterns[10] = {0x7D, 0x50, 0x37, 0x57, 0x5A,
                                                     0x4F, 0x6F, 0x51, 0x7F, 0x5F};

// The colours of the digit strips before a palette recolours them.
inline constexpr int GaugeUnlitSegment = 0x808080;
inline constexpr int GaugeLitSegment = 0xC0C0C0;

// The screen cursor number of the gauges' hand cursor.
inline constexpr int crGaugeHandPoint = 99;
