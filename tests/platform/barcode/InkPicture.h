#pragma once
// Where a picture of a barcode has ink: its box, its bars above the readable
// line, and the picture framed in white for a reader. The tests that read
// what the label draws on the screen and what a printer printed share them.
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace barcodetest {

// Which pixels are dark, a byte per pixel: read row by row, as QImage::pixel
// would be far slower for pictures of a zoom of 20.
class TInk {
public:
    explicit TInk(const QImage& image) : Grey(image.convertToFormat(QImage::Format_Grayscale8)) {}
    int Width() const { return Grey.width(); }
    int Height() const { return Grey.height(); }
    bool Dark(int x, int y) const { return Grey.constScanLine(y)[x] < 128; }
    // The smallest rectangle that holds every dark pixel (of the rows from
    // `first` to `last`).
    QRect Box(int first = 0, int last = -1) const
    {
        QRect box;
        for (int y = std::max(0, first), end = last < 0 ? Height() - 1 : std::min(last, Height() - 1);
             y <= end; ++y) {
            const uchar* row = Grey.constScanLine(y);
            int first = -1, last = -1;
            for (int x = 0, width = Width(); x < width; ++x)
                if (row[x] < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            if (first >= 0)
                box |= QRect(first, y, last - first + 1, 1);
        }
        return box;
    }

private:
    QImage Grey;
};

// The picture with a wide white border, the quiet zone a reader looks for.
inline QImage WithQuietZone(const QImage& picture, int border)
{
    QImage framed(picture.width() + 2 * border, picture.height() + 2 * border, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(border, border, picture);
    return framed;
}

// The bars: the ink of the top quarter of the symbol, above the readable
// line, whose glyphs are not drawn to scale.
inline QRect Bars(const TInk& ink)
{
    const QRect all = ink.Box();
    return ink.Box(all.top(), all.top() + all.height() / 4);
}

// The symbol without its readable line: the ink from the top down to the
// first row without any, which parts it from the line below.
inline QRect Symbol(const TInk& ink)
{
    const QRect all = ink.Box();
    int bottom = all.top();
    while (bottom < all.bottom() && !ink.Box(bottom + 1, bottom + 1).isEmpty())
        ++bottom;
    return ink.Box(all.top(), bottom);
}

} // namespace barcodetest
