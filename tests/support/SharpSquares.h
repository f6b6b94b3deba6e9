#pragma once
// Whether a picture of a scaled screen (2 pixels per point each way) was
// drawn at the screen's resolution: of the 2 x 2 pixel squares on even
// coordinates inside the area, those whose pixels differ clearly. A picture
// drawn at one pixel per point and doubled has none: each of its points is
// such a square of one colour.
#include <QImage>

#include <algorithm>

namespace testsupport {

inline int SharpSquares(const QImage& Image, QRect Area)
{
    Area &= Image.rect();
    int sharp = 0;
    for (int y = Area.top() & ~1; y + 1 <= Area.bottom(); y += 2)
        for (int x = Area.left() & ~1; x + 1 <= Area.right(); x += 2) {
            const int grey[4] = {qGray(Image.pixel(x, y)), qGray(Image.pixel(x + 1, y)),
                                 qGray(Image.pixel(x, y + 1)), qGray(Image.pixel(x + 1, y + 1))};
            const auto [low, high] = std::minmax_element(grey, grey + 4);
            sharp += *high - *low > 60;
        }
    return sharp;
}

} // namespace testsupport
