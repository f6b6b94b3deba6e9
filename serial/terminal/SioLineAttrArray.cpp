/*
 * Keeps one line attribute per buffer row and resizes to the buffer's scroll-back row count on
 * each access, through Follow. Index maps the last screen row, GetRowCount(), to the last entry
 * (SV − 1), and row 1 to SV − rows. Rows of the scroll-back have smaller or negative numbers.
 */
#include "serial/terminal/SioLineAttrArray.h"

#include <algorithm>

void TSioLineAttrArray::Follow()
{
    size_t wanted = size_t(std::max(FBuffer.GetSVRowCount(), 0));
    if (FAttrs.size() == wanted)
        return;
    std::vector<TSioVT100LineAttr> next(wanted, ltNormal);
    size_t kept = std::min(wanted, FAttrs.size());
    // Entries are kept bottom-aligned, so the screen rows keep their attributes. Growing from
    // [a,b,c] to 5 gives [N,N,a,b,c]; shrinking it to 2 gives [b,c].
    std::copy(FAttrs.end() - std::ptrdiff_t(kept), FAttrs.end(), next.end() - std::ptrdiff_t(kept));
    FAttrs.swap(next);
}

TSioVT100LineAttr TSioLineAttrArray::Get(int aRow)
{
    Follow();
    int i = Index(aRow);
    return i >= 0 && i < int(FAttrs.size()) ? FAttrs[size_t(i)] : ltNormal;
}

void TSioLineAttrArray::Set(int aRow, TSioVT100LineAttr aValue)
{
    Follow();
    int i = Index(aRow);
    if (i >= 0 && i < int(FAttrs.size()))
        FAttrs[size_t(i)] = aValue;
}

void TSioLineAttrArray::Clear()
{
    FAttrs.assign(FAttrs.size(), ltNormal);
}

void TSioLineAttrArray::ScrollRows(int aCount, int aTop, int aBottom)
{
    Follow();
    if (aCount == 0)
        return;
    // The region is taken in either order and clamped to the array.
    int top = std::max(std::min(Index(aTop), Index(aBottom)), 0);
    int bottom = std::min(std::max(Index(aTop), Index(aBottom)), int(FAttrs.size()) - 1);
    if (top > bottom)
        return;
    int rows = bottom - top + 1;
    int count = std::abs(aCount);
    auto first = FAttrs.begin() + top;
    auto last = FAttrs.begin() + bottom + 1;
    // A positive count moves entries toward the top and clears the bottom, while a negative count
    // does the opposite. A count at least the region's height clears the whole region.
    if (count >= rows) {
        std::fill(first, last, ltNormal);
    } else if (aCount > 0) {
        std::move(first + count, last, first);
        std::fill(last - count, last, ltNormal);
    } else {
        std::move_backward(first, last - count, last);
        std::fill(first, first + count, ltNormal);
    }
}
