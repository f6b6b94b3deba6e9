#pragma once
// The character model behind a terminal: the visible screen and the
// scroll-back above it, each cell with a character, character set,
// attributes and two colours; the cursor, tab stops, scroll region and modes;
// and the region of the screen that changed since the view last asked.
#include "serial/terminal/SioTerminalArray.h"

#include "platform/os/MessageWindow.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TSioTerminalCharAttr {
    tcaBold,
    tcaUnderline,
    tcaStrikethrough,
    tcaBlink,
    tcaReverse,
    tcaInvisible,
    tcaSelected
};
// A set of TSioTerminalCharAttr in one byte (bit n = attribute n).
using TSioTerminalCharAttrs = uint8_t;
constexpr TSioTerminalCharAttrs CharAttr(TSioTerminalCharAttr a)
{
    return TSioTerminalCharAttrs(1u << a);
}

// Colours as 0x00BBGGRR values.
using TSioColor = uint32_t;
constexpr TSioColor SioBlack = 0x000000;
constexpr TSioColor SioSilver = 0xC0C0C0;
constexpr TSioColor SioWhite = 0xFFFFFF;

// The terminal's repaint request, posted to the registered terminal window.
constexpr UINT SIO_TERM_NEEDS_UPDATE = 0x7E8A;

struct TSioRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TSioTerminalBuffer;
using TSioOnCursorMovedEvent = std::function<void(TSioTerminalBuffer* ASender, int Row, int Col)>;
using TSioScrollRowsNotifyEvent =
    std::function<void(TSioTerminalBuffer* aSender, int aCount, int aTop, int aBottom)>;

class TSioTerminalBuffer {
public:
    explicit TSioTerminalBuffer(bool aUseWideChars);
    TSioTerminalBuffer(const TSioTerminalBuffer&) = delete;
    TSioTerminalBuffer& operator=(const TSioTerminalBuffer&) = delete;

    // Writing.
    void WriteChar(char c);
    // The same as WriteChar for each, in order.
    void WriteChars(const char* aChars, size_t aCount);
    void WriteString(const std::string& s);

    // Cursor (external coordinates).
    void SetCursorPosition(int aRow, int aCol);
    void MoveCursorUp(bool aScroll);
    void MoveCursorDown(bool aScroll);
    void MoveCursorLeft(bool aWrap, bool aScroll);
    void MoveCursorRight(bool aWrap, bool aScroll);
    void DoBackspace();
    void DoCarriageReturn();
    void DoLineFeed();
    void DoHorzTab();
    void DoBackHorzTab();
    void DoVertTab();
    void DoBackVertTab();

    // Tab stops.
    void SetHorzTabStop();
    void ClearHorzTabStop();
    void ClearAllHorzTabStops();
    void SetVertTabStop();
    void ClearVertTabStop();
    void ClearAllVertTabStops();

    // Editing.
    void DeleteChars(int aCount);
    void InsertChars(int aCount);
    void DeleteLines(int aCount);
    void InsertLines(int aCount);
    void EraseAll();
    void EraseScreen();
    void EraseChars(int aCount);
    void EraseLine();
    void EraseToEOL();
    void EraseFromBOL();
    void EraseToEOW();
    void EraseFromBOW();

    void SetScrollRegion(int aTopRow, int aBottomRow);
    void Reset();

    // Rendition. Setting a current value also makes it what cleared cells get.
    void SetCharAttrs(TSioTerminalCharAttrs aValue);
    TSioTerminalCharAttrs GetCharAttrs() const { return FCharAttrs; }
    void SetDefCharAttrs(TSioTerminalCharAttrs aValue) { FDefCharAttrs = aValue; }
    TSioTerminalCharAttrs GetDefCharAttrs() const { return FDefCharAttrs; }
    TSioColor GetForeColor() const { return FForeColor; }
    void SetForeColor(TSioColor aValue);
    TSioColor GetBackColor() const { return FBackColor; }
    void SetBackColor(TSioColor aValue);
    uint8_t GetCharSet() const { return FCharSet; }
    void SetCharSet(uint8_t aValue);
    TSioColor GetDefForeColor() const { return FDefForeColor; }
    void SetDefForeColor(TSioColor aValue);
    TSioColor GetDefBackColor() const { return FDefBackColor; }
    void SetDefBackColor(TSioColor aValue);
    char GetDefAnsiChar() const { return FDefAnsiChar; }
    void SetDefAnsiChar(char aValue);

    // Geometry.
    int GetColCount() const { return FColCount; }
    void SetColCount(int aValue);
    int GetRowCount() const { return FRowCount; }
    void SetRowCount(int aValue);
    int GetSVRowCount() const { return FSVRowCount; }
    void SetSVRowCount(int aValue);
    int GetCol() const;
    void SetCol(int aValue);
    int GetRow() const;
    void SetRow(int aValue);
    int GetOriginCol() const { return FDisplayOriginCol + 1; }
    int GetOriginRow() const { return FDisplayOriginRow - ScreenTop() + 1; }

    // Modes.
    bool UseAbsAddress = true;
    bool UseAutoWrap = true;
    bool UseAutoWrapDelay = true;
    bool UseInsertMode = false;
    bool UseNewLineMode = false;
    bool GetUseScrollRegion() const { return FUseScrollRegion; }
    void SetUseScrollRegion(bool aValue);
    bool GetUseWideChars() const { return FUseWideChars; }

    TSioOnCursorMovedEvent OnCursorMoved;
    TSioScrollRowsNotifyEvent OnScrollRows;

    // For the view; rows are absolute and may be 0 or negative (scroll-back).
    // Null outside the array.
    const void* GetLineCharPtr(int aRow) const;
    const uint8_t* GetLineCharSetPtr(int aRow) const;
    const uint8_t* GetLineAttrPtr(int aRow) const;
    const TSioColor* GetLineForeColorPtr(int aRow) const;
    const TSioColor* GetLineBackColorPtr(int aRow) const;
    // One cell, absolute row and column (1-based); neutral values outside.
    char GetCellChar(int aRow, int aCol) const;
    uint8_t GetCellCharSet(int aRow, int aCol) const;
    TSioTerminalCharAttrs GetCellAttrs(int aRow, int aCol) const;
    TSioColor GetCellForeColor(int aRow, int aCol) const;
    TSioColor GetCellBackColor(int aRow, int aCol) const;
    void SetCellChar(int aRow, int aCol, char c);
    void SetCellCharSet(int aRow, int aCol, uint8_t v);
    void SetCellAttrs(int aRow, int aCol, TSioTerminalCharAttrs v);
    void SetCellForeColor(int aRow, int aCol, TSioColor v);
    void SetCellBackColor(int aRow, int aCol, TSioColor v);
    // A row's characters as text (absolute row); empty outside the array.
    std::string GetLineText(int aRow) const;

    bool HasCursorMoved();
    bool HasDisplayChanged() const { return FDirty; }
    // The union of every change since the last call (1-based screen
    // coordinates); false when nothing changed.
    bool GetInvalidRect(TSioRect& R);
    // Marks a range of absolute rows and columns for repainting.
    void InvalidateCells(int aTopRow, int aLeftCol, int aBottomRow, int aRightCol);
    void RegisterTerminalHandle(HWND aHandle) { FTerminalHandle = aHandle; }
    void DeregisterTerminalHandle() { FTerminalHandle = nullptr; }
    bool GetPendingWrap() const { return FPendingWrap; }

private:
    int ScreenTop() const { return FSVRowCount - FRowCount; }
    int RightMargin() const { return FDisplayOriginCol + FDisplayColCount - 1; }
    int RegionBottom() const { return FDisplayOriginRow + FDisplayRowCount - 1; }
    // Rows far outside the array stay outside it (-1 or SVRowCount).
    int AbsInternalRow(int aRow) const
    {
        return int(std::clamp<int64_t>(int64_t(aRow) - 1 + ScreenTop(), -1, FSVRowCount));
    }
    void RecalcDisplayRegion();
    void MoveCursor(int aRow, int aCol, bool aOnlyIfChanged);
    void Invalidate(int aFromRow, int aToRow, int aFromCol, int aToCol);
    void ScrollRows(int aCount, int aTop, int aBottom);
    template <class F> void ForEachArray(F f)
    {
        f(*FChars);
        f(*FCharSets);
        f(*FAttrs);
        f(*FForeColors);
        f(*FBackColors);
    }
    // Characters and the current rendition into cells from the cursor on.
    void StoreCells(const uint8_t* aChars, int aCount);
    void ResizeTabStops();
    uint32_t CellItem(const TSioTerminalArray& aArray, int aRow, int aCol, uint32_t aOutside) const;
    void SetCellItem(TSioTerminalArray& aArray, int aRow, int aCol, uint32_t aValue);
    bool HasArrays() const { return FSVRowCount > 0 && FColCount > 0; }

    TSioTerminalCharAttrs FCharAttrs = 0;
    TSioColor FBackColor = SioBlack;
    bool FPendingWrap = false;
    uint8_t FCharSet = 0;
    int FColCount = 80;
    int FCursorCol = 0;
    bool FCursorMoved = false;
    int FCursorRow = 0;
    char FDefAnsiChar = ' ';
    TSioTerminalCharAttrs FDefCharAttrs = 0;
    uint8_t FDefCharSet = 0;
    TSioColor FDefBackColor = SioBlack;
    TSioColor FDefForeColor = SioSilver;
    uint16_t FDefWideChar = 32;
    int FDisplayOriginCol = 0;
    int FDisplayOriginRow = 0;
    int FDisplayColCount = 0;
    int FDisplayRowCount = 0;
    TSioColor FForeColor = SioSilver;
    std::vector<bool> FHorzTabStops;
    bool FDirty = false;
    TSioRect FInvalid;
    int FRowCount = 24;
    int FSRStartRow = 0;
    int FSREndRow = 0;
    int FSVRowCount = 200;
    bool FUseScrollRegion = false;
    bool FUseWideChars = false;
    std::vector<bool> FVertTabStops;
    std::unique_ptr<TSioTerminalArray> FChars;
    std::unique_ptr<TSioTerminalArray> FCharSets;
    std::unique_ptr<TSioTerminalArray> FAttrs;
    std::unique_ptr<TSioTerminalArray> FForeColors;
    std::unique_ptr<TSioTerminalArray> FBackColors;
    HWND FTerminalHandle = nullptr;
};
