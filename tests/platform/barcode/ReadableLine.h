#pragma once
// A barcode's readable line judged by its ink: cut from a picture of the
// symbol and set against the ink of the characters it should show, written
// in the same face. The library's tests and those of what the label draws
// and a printer printed share it.
#include "platform/gui/graphics/Bitmap.h"
#include "tests/platform/barcode/InkPicture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace barcodetest {

// The readable line under a linear symbol drawn unturned: the ink of the
// rows from the first one whose pattern differs from the symbol's top row,
// cut to its box.
inline QImage ReadableLineInk(const QImage& picture)
{
    const TInk ink(picture);
    const QRect all = ink.Box();
    const auto pattern = [&](int y) {
        std::string row;
        for (int x = all.left(); x <= all.right(); ++x)
            row += ink.Dark(x, y) ? '#' : '.';
        return row;
    };
    const std::string bars = pattern(all.top());
    int y = all.top();
    while (y <= all.bottom() && pattern(y) == bars)
        ++y;
    return picture.copy(ink.Box(y, all.bottom()));
}

// Text written in black on white in the face at a height of pixels, in
// shades of grey.
inline QImage TextPicture(const WideString& text, const AnsiString& face, int pixels)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(pixels * int(text.size() + 2), pixels * 3);
    bitmap.Canvas->Brush->SetColor(clWhite);
    bitmap.Canvas->FillRect(TRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    bitmap.Canvas->Font->SetName(face);
    bitmap.Canvas->Font->SetHeight(-pixels);
    bitmap.Canvas->Font->SetColor(clBlack);
    bitmap.Canvas->Brush->SetStyle(bsClear);
    bitmap.Canvas->TextOutW(pixels, pixels, text);
    bitmap.Canvas->ReleasePainter();
    return bitmap.ToImage().convertToFormat(QImage::Format_Grayscale8);
}

// How far ink is from text written in the face, at the size and the
// threshold of black that fit it best (a picture made black and white takes
// its own threshold): the share of the pixels dark in either where the two
// differ, their boxes laid top left on top left; 1 when no size gives a box
// within a pixel of the ink's. 0 when the ink is the text as the canvas
// writes it.
inline double TextMismatch(const QImage& ink, const WideString& text, const AnsiString& face)
{
    const TInk line(ink);
    double best = 1;
    // A line's ink is at least half its font's height, and at most twice it.
    for (int pixels = std::max(1, line.Height() / 2); pixels <= 2 * line.Height() + 2 && best > 0; ++pixels) {
        const QImage grey = TextPicture(text, face, pixels);
        for (const int threshold : {128, 96, 160, 192, 224}) {
            const auto dark = [&](int x, int y) { return grey.constScanLine(y)[x] < threshold; };
            QRect box;
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x)
                    if (dark(x, y))
                        box |= QRect(x, y, 1, 1);
            if (std::abs(box.width() - line.Width()) > 1 || std::abs(box.height() - line.Height()) > 1)
                continue;
            int differ = 0, either = 0;
            for (int y = 0; y < std::max(line.Height(), box.height()); ++y)
                for (int x = 0; x < std::max(line.Width(), box.width()); ++x) {
                    const bool a = x < line.Width() && y < line.Height() && line.Dark(x, y);
                    const bool b = x < box.width() && y < box.height() && dark(box.left() + x, box.top() + y);
                    differ += a != b;
                    either += a || b;
                }
            if (either > 0)
                best = std::min(best, double(differ) / either);
        }
    }
    return best;
}

} // namespace barcodetest
