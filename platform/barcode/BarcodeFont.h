#pragma once
// The font of a barcode's human-readable line, as the caller fills it in
// through BarcodeGetLogFont. The field names are those of a Win32 logical
// font; the face name is a string of any length rather than a fixed
// buffer, and the height is in points at the resolution the barcode is
// drawn for (BarcodeSetDPI), so the line keeps its size on any device.
#include "platform/os/WinTypes.h"
#include "platform/rtl/Types.h"

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct LOGFONTA {
    // Points; the sign is ignored (0 takes the default of 10 points).
    LONG lfHeight = 10;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    // Bold from 600 up.
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 1;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    AnsiString lfFaceName = "Arial";
};
