#pragma once
// One line attribute (normal, double height top or bottom, double width) per
// row of a screen buffer, addressed like the buffer's absolute rows and
// following its scroll-back row count.
#include "serial/terminal/SioEmuCommand.h"
#include "serial/terminal/SioTerminalBuffer.h"

#include <vector>

class TSioLineAttrArray {
public:
    explicit TSioLineAttrArray(const TSioTerminalBuffer& aBuffer) : FBuffer(aBuffer) {}

    // ltNormal outside the array.
    TSioVT100LineAttr Get(int aRow);
    // Ignored outside the array.
    void Set(int aRow, TSioVT100LineAttr aValue);
    // As the buffer's arrays scroll; vacated entries become ltNormal. Rows
    // are absolute.
    void ScrollRows(int aCount, int aTop, int aBottom);
    void Clear();

private:
    void Follow();
    int Index(int aRow) const { return aRow + FBuffer.GetSVRowCount() - FBuffer.GetRowCount() - 1; }

    const TSioTerminalBuffer& FBuffer;
    std::vector<TSioVT100LineAttr> FAttrs;
};
