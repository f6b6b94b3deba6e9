/*
 * Presents a class-library bitmap to the label code as 1-bit rows, passing size and row requests
 * straight to it. The constructor sets a one-bit-per-pixel format first. If the two-colour palette
 * has the brighter colour at index 0, it inverts every byte and installs the standard monochrome
 * palette, so the picture looks the same with a 1 bit meaning white.
 */
#include "label/BitmapScanLines.h"

#include "platform/gui/graphics/Bitmap.h"

#include <cstring>

TBitmapScanLines::TBitmapScanLines(TBitmap& bitmap) : Bitmap(bitmap)
{
    Bitmap.SetMonochrome(true);
    const QList<QRgb> table = Bitmap.GetColorTable();
    // Only a two-entry palette whose first colour is brighter gets inverted. Whole bytes are
    // flipped, so the padding bits at the end of each row change too.
    if (table.size() == 2 && qGray(table[0]) > qGray(table[1])) {
        for (int row = 0; row < Bitmap.GetHeight(); ++row) {
            uint8_t* line = Bitmap.ScanLine(row);
            for (int i = 0; i < Bitmap.BytesPerScanLine(); ++i)
                line[i] = uint8_t(~line[i]);
        }
        Bitmap.SetColorTable(TBitmap::MonochromePalette());
    }
}

// A bitmap without pixels (one side 0) is a picture of no rows and no
// columns: it has no scan lines to give.
int TBitmapScanLines::GetWidth() const
{
    return Bitmap.Empty() ? 0 : Bitmap.GetWidth();
}

int TBitmapScanLines::GetHeight() const
{
    return Bitmap.Empty() ? 0 : Bitmap.GetHeight();
}

void TBitmapScanLines::SetMonochromeSize(int width, int height)
{
    Bitmap.SetMonochrome(true);
    Bitmap.SetSize(width, height);
    // The height is read back after SetSize, so a zero size writes no rows. Filling every byte
    // with 0xFF makes the new picture all white.
    for (int row = 0; row < GetHeight(); ++row)
        std::memset(Bitmap.ScanLine(row), 0xFF, size_t(Bitmap.BytesPerScanLine()));
}

unsigned char* TBitmapScanLines::ScanLine(int row)
{
    return Bitmap.ScanLine(row);
}

const unsigned char* TBitmapScanLines::ScanLine(int row) const
{
    return Bitmap.ScanLine(row);
}
