/*
 * Keeps one property of every cell of a terminal grid as items of 1, 2 or 4 bytes in one
 * contiguous block, with each logical row reached through FRowMap. taGrowArray builds or reshapes
 * the block and resets the map to the identity. The row editors find a row with RowStart and clamp
 * their runs to the visible column count, while ScrollRows permutes the map and clears the rows
 * that scroll in. Every new or cleared cell takes FDefaultItem, so a new default must be set
 * before the clears that should use it.
 */
#include "serial/terminal/SioTerminalArray.h"

#include <algorithm>
#include <cstring>

TSioTerminalArray::TSioTerminalArray(int aItemSize)
    : FItemSize(aItemSize == 1 || aItemSize == 2 || aItemSize == 4 ? aItemSize : 1)
{
}

void TSioTerminalArray::taSetColCount(int n)
{
    if (n != FColCount) {
        taGrowArray(FRowCount, n, -1);
        FColCount = n;
    }
}

void TSioTerminalArray::taSetRowCount(int n)
{
    if (n != FRowCount) {
        taGrowArray(n, FColCount, -1);
        FRowCount = n;
    }
}

void TSioTerminalArray::taGrowArray(int aRowCount, int aColCount, int aActColCount)
{
    if (aActColCount == -1) {
        // The stride is rounded up so each row spans a multiple of 4 bytes. With 1-byte items, 81
        // columns give (81 + 3) / 4 * 4 = 84; with 2-byte items they give 82; with 4-byte items
        // the stride equals the column count.
        int unit = FItemSize == 1 ? 4 : FItemSize == 2 ? 2 : 1;
        aActColCount = (std::max(aColCount, 0) + unit - 1) / unit * unit;
    }
    if (aRowCount <= 0 || aActColCount <= 0) {
        FRowCount = std::max(aRowCount, 0);
        FColCount = std::max(aColCount, 0);
        return;
    }
    // With the same rows and stride the existing block already fits, so only the visible column
    // count changes and the cell contents stay.
    if (!FItems.empty() && aRowCount == FRowCount && aActColCount == FActColCount) {
        FColCount = aColCount;
        return;
    }
    std::vector<uint8_t> block(size_t(aRowCount) * size_t(aActColCount) * size_t(FItemSize));
    uint8_t* base = block.data();
    // Every cell of the new block, stride padding included, starts as the default item before the
    // old contents are copied over it.
    Fill(base, aRowCount * aActColCount, FDefaultItem);
    if (!FItems.empty()) {
        // Only the overlap is copied, bottom-aligned by rows and left-aligned by columns, reading
        // old rows through the old map. Going from 100 rows to 40, old logical rows 60..99 land on
        // new rows 0..39; growing from 40 to 100 puts old rows 0..39 on new rows 60..99.
        int rows = std::min(FRowCount, aRowCount);
        int cols = std::min(FColCount, aColCount);
        for (int r = 0; r < rows; ++r) {
            const uint8_t* from = FItems.data() + size_t(FRowMap[size_t(FRowCount - rows + r)]) *
                                                      size_t(FActColCount) * size_t(FItemSize);
            uint8_t* to = base + size_t(aRowCount - rows + r) * size_t(aActColCount) * size_t(FItemSize);
            std::memcpy(to, from, size_t(cols) * size_t(FItemSize));
        }
    }
    FItems.swap(block);
    // The new block is laid out in logical order, so the map restarts as the identity.
    FRowMap.resize(size_t(aRowCount));
    for (int r = 0; r < aRowCount; ++r)
        FRowMap[size_t(r)] = r;
    FRowCount = aRowCount;
    FColCount = aColCount;
    FActColCount = aActColCount;
}

// One branch on the item size per run of cells, not one sized copy per cell.
void TSioTerminalArray::Fill(uint8_t* at, int count, uint32_t aValue)
{
    if (count <= 0)
        return;
    // Each cell is written with memcpy, so the block needs no alignment for 2- or 4-byte items;
    // only the low bits of aValue that fit an item are stored.
    switch (FItemSize) {
    case 1:
        std::memset(at, int(uint8_t(aValue)), size_t(count));
        break;
    case 2: {
        const uint16_t v = uint16_t(aValue);
        for (int i = 0; i < count; ++i)
            std::memcpy(at + 2 * size_t(i), &v, 2);
        break;
    }
    default:
        for (int i = 0; i < count; ++i)
            std::memcpy(at + 4 * size_t(i), &aValue, 4);
        break;
    }
}

bool TSioTerminalArray::ValidCell(int aRow, int aCol) const
{
    return !FItems.empty() && aRow >= 0 && aRow < FRowCount && aCol >= 0 && aCol < FColCount;
}

void TSioTerminalArray::Clear()
{
    // Covers every block row and the stride padding, so the whole block returns to the default
    // item.
    if (!FItems.empty())
        FillDefault(FItems.data(), FRowCount * FActColCount);
}

void TSioTerminalArray::ClearItems(int aRow, int aFromCol, int aToCol)
{
    // A negative start is clamped to column 0 and an end past the row to its last visible column
    // before the row is checked; an empty or reversed range does nothing.
    aFromCol = std::max(aFromCol, 0);
    aToCol = std::min(aToCol, FColCount - 1);
    if (!ValidCell(aRow, aFromCol) || aToCol < aFromCol)
        return;
    FillDefault(static_cast<uint8_t*>(GetItemPtr(aRow, aFromCol)), aToCol - aFromCol + 1);
}

// Shifts the row's cells from aCol by aCount (left when deleting, right when
// inserting) and clears the cells left behind.
void TSioTerminalArray::ShiftItems(int aCount, int aRow, int aCol, bool aDelete)
{
    if (!ValidCell(aRow, aCol))
        return;
    // With 10 columns, aCol 3 and aCount 2, deleting moves columns 5..9 onto 3..7 and clears 8..9.
    // Inserting moves 3..7 onto 5..9 and clears 3..4.
    aCount = std::min(aCount, FColCount - aCol);
    if (aCount <= 0)
        return;
    uint8_t* at = static_cast<uint8_t*>(GetItemPtr(aRow, aCol));
    const size_t moved = size_t(FColCount - aCol - aCount) * FItemSize;
    const size_t shift = size_t(aCount) * FItemSize;
    if (aDelete) {
        std::memmove(at, at + shift, moved);
        FillDefault(at + moved, aCount);
    } else {
        std::memmove(at + shift, at, moved);
        FillDefault(at, aCount);
    }
}

void TSioTerminalArray::DeleteItems(int aCount, int aRow, int aCol)
{
    ShiftItems(aCount, aRow, aCol, true);
}

void TSioTerminalArray::InsertItems(int aCount, int aRow, int aCol)
{
    ShiftItems(aCount, aRow, aCol, false);
}

void TSioTerminalArray::WriteItems(const void* aItems, int aCount, int aRow, int aCol)
{
    if (!ValidCell(aRow, aCol))
        return;
    aCount = std::min(aCount, FColCount - aCol);
    if (aCount > 0)
        std::memcpy(GetItemPtr(aRow, aCol), aItems, size_t(aCount) * FItemSize);
}

void TSioTerminalArray::WriteDupItems(const void* aItem, int aCount, int aRow, int aCol)
{
    uint32_t item = 0;
    std::memcpy(&item, aItem, size_t(FItemSize));
    FillItems(aRow, aCol, aCount, item);
}

void TSioTerminalArray::FillItems(int aRow, int aCol, int aCount, uint32_t aValue)
{
    if (!ValidCell(aRow, aCol))
        return;
    Fill(RowStart(aRow) + size_t(aCol) * FItemSize, std::min(aCount, FColCount - aCol), aValue);
}

void TSioTerminalArray::WriteBytes(int aRow, int aCol, const uint8_t* aBytes, int aCount)
{
    if (!ValidCell(aRow, aCol))
        return;
    aCount = std::min(aCount, FColCount - aCol);
    uint8_t* at = RowStart(aRow) + size_t(aCol) * FItemSize;
    // 1-byte items take the bytes unchanged; wider items get each byte as an unsigned value, never
    // sign-extended.
    if (FItemSize == 1) {
        if (aCount > 0)
            std::memcpy(at, aBytes, size_t(aCount));
        return;
    }
    for (int i = 0; i < aCount; ++i) {
        const uint32_t v = aBytes[i];
        if (FItemSize == 2) {
            const uint16_t w = uint16_t(v);
            std::memcpy(at + 2 * size_t(i), &w, 2);
        } else {
            std::memcpy(at + 4 * size_t(i), &v, 4);
        }
    }
}

void TSioTerminalArray::ReplaceItems(const void* aOldItem, const void* aNewItem)
{
    // Compares the visible cells only, not the stride padding, byte for byte over the item size.
    for (int r = 0; r < FRowCount && !FItems.empty(); ++r)
        for (int c = 0; c < FColCount; ++c) {
            void* at = GetItemPtr(r, c);
            if (std::memcmp(at, aOldItem, size_t(FItemSize)) == 0)
                std::memcpy(at, aNewItem, size_t(FItemSize));
        }
}

void TSioTerminalArray::ScrollRows(int aCount, int aStartRow, int aEndRow)
{
    if (FItems.empty() || aCount == 0)
        return;
    if (aStartRow > aEndRow)
        std::swap(aStartRow, aEndRow);
    aStartRow = std::max(aStartRow, 0);
    aEndRow = std::min(aEndRow, FRowCount - 1);
    if (aStartRow > aEndRow)
        return;
    int rows = aEndRow - aStartRow + 1;
    // The magnitude is capped at the range's height, so a count of that size or more clears the
    // whole range without rotating.
    int count = std::min(aCount < 0 ? -aCount : aCount, rows);
    // Rows are reached through a map, so scrolling moves row numbers, not
    // cells: a line feed at the bottom of a long scroll-back costs no more
    // than one row's clearing.
    auto first = FRowMap.begin() + aStartRow;
    auto last = first + rows;
    if (count < rows) {
        // Scrolling up by 2 turns map entries [a b c d e] into [c d e a b], so block rows a and b
        // sit at the range's last two rows. Scrolling down by 2 gives [d e a b c], with d and e at
        // its first two.
        if (aCount > 0)
            std::rotate(first, first + count, last);
        else
            std::rotate(first, last - count, last);
    }
    // The block rows that scrolled in are cleared across the whole stride; this is the only cell
    // work a scroll does.
    auto cleared = aCount > 0 ? last - count : first;
    for (int i = 0; i < count; ++i)
        FillDefault(FItems.data() + size_t(cleared[i]) * size_t(FActColCount) * FItemSize, FActColCount);
}

void TSioTerminalArray::SetDefaultItem(const void* aItem)
{
    FDefaultItem = 0;
    std::memcpy(&FDefaultItem, aItem, size_t(FItemSize));
}

void* TSioTerminalArray::GetItemPtr(int aRow, int aCol)
{
    // The column bound is the stride, not the visible count, so a row's padding cells can be
    // addressed here even though the row editors never touch them.
    if (FItems.empty() || aRow < 0 || aRow >= FRowCount || aCol < 0 || aCol >= FActColCount)
        return nullptr;
    return RowStart(aRow) + size_t(aCol) * FItemSize;
}

const void* TSioTerminalArray::GetItemPtr(int aRow, int aCol) const
{
    return const_cast<TSioTerminalArray*>(this)->GetItemPtr(aRow, aCol);
}

uint32_t TSioTerminalArray::GetItem(int aRow, int aCol) const
{
    uint32_t value = 0;
    if (const void* at = GetItemPtr(aRow, aCol))
        std::memcpy(&value, at, size_t(FItemSize));
    return value;
}

void TSioTerminalArray::SetItem(int aRow, int aCol, uint32_t aValue)
{
    FillItems(aRow, aCol, 1, aValue);
}
