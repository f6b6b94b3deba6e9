#pragma once
// A row-major grid of fixed-size items (1, 2 or 4 bytes): one property of
// every cell of a terminal screen and its scroll-back.
#include <cstddef>
#include <cstdint>
#include <vector>

class TSioTerminalArray {
public:
    // Any size but 1, 2 or 4 becomes 1.
    explicit TSioTerminalArray(int aItemSize);

    int ItemSize() const { return FItemSize; }
    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    // The row stride in items.
    int ActColCount() const { return FActColCount; }

    void taSetColCount(int n);
    void taSetRowCount(int n);
    // Reshapes the block, keeping the last rows bottom-aligned and the first
    // columns of each; aActColCount -1 computes the stride from aColCount.
    void taGrowArray(int aRowCount, int aColCount, int aActColCount);

    void Clear();
    void ClearItems(int aRow, int aFromCol, int aToCol);
    void DeleteItems(int aCount, int aRow, int aCol);
    void InsertItems(int aCount, int aRow, int aCol);
    void WriteItems(const void* aItems, int aCount, int aRow, int aCol);
    void WriteDupItems(const void* aItem, int aCount, int aRow, int aCol);
    void ReplaceItems(const void* aOldItem, const void* aNewItem);
    // Positive counts move rows up (the range's last rows are cleared),
    // negative ones down; more than the range clears it whole.
    void ScrollRows(int aCount, int aStartRow, int aEndRow);
    // Takes the low item-size bytes of the value pointed at.
    void SetDefaultItem(const void* aItem);
    uint32_t DefaultItem() const { return FDefaultItem; }
    // The address of a cell; null without a block or outside it.
    void* GetItemPtr(int aRow, int aCol);
    const void* GetItemPtr(int aRow, int aCol) const;
    // A cell's value (0 outside the array).
    uint32_t GetItem(int aRow, int aCol) const;
    void SetItem(int aRow, int aCol, uint32_t aValue);
    // aCount cells of a row from aCol set to one value, or to the bytes of
    // aBytes each widened to an item; limited to the row like WriteItems.
    void FillItems(int aRow, int aCol, int aCount, uint32_t aValue);
    void WriteBytes(int aRow, int aCol, const uint8_t* aBytes, int aCount);

private:
    void FillDefault(uint8_t* at, int count) { Fill(at, count, FDefaultItem); }
    void Fill(uint8_t* at, int count, uint32_t aValue);
    // The first cell of a row; the row must be inside the block.
    uint8_t* RowStart(int aRow)
    {
        return FItems.data() + size_t(FRowMap[size_t(aRow)]) * size_t(FActColCount) * size_t(FItemSize);
    }
    void ShiftItems(int aCount, int aRow, int aCol, bool aDelete);
    bool ValidCell(int aRow, int aCol) const;

    int FItemSize;
    int FRowCount = 0;
    int FColCount = 0;
    int FActColCount = -1;
    uint32_t FDefaultItem = 0;
    std::vector<uint8_t> FItems;
    // The block row that holds each row.
    std::vector<int> FRowMap;
};
