#pragma once
// Barcode objects as tests put them on a label: the barcode dialog's list
// position of a library type, and the module the printer prints it with.
#include "label/ObjectImages.h"
#include "platform/barcode/BarcodeTypes.h"

#include <algorithm>

namespace labeltest {

// The list position of a library type; 0 for none.
inline int ListIndexOf(int libraryType)
{
    for (int index = 1; index <= 76; ++index)
        if (MapBarcodeType(index) == libraryType)
            return index;
    return 0;
}

// The symbols of square modules only, whose modules fill their frame.
inline bool IsMatrixType(int libraryType)
{
    return libraryType == btQRCode || libraryType == btDataMatrix || libraryType == btMaxiCode;
}

// The module in printer dots: a linear or stacked symbol's bar width (one
// dot at least); a matrix symbol's as many whole dots as its square frame of
// frameDots holds for its columns and rows (MaxiCode's hexagons take two at
// least).
inline int ModuleDots(int libraryType, int barWidth, int columns, int rows, int frameDots)
{
    if (!IsMatrixType(libraryType))
        return std::max(1, barWidth);
    return std::max(libraryType == btMaxiCode ? 2 : 1, std::min(frameDots / columns, frameDots / rows));
}

} // namespace labeltest
