/*
 * Holds a terminal screen and its scroll-back as five grids of equal shape: characters, character
 * sets, attributes, foreground colours and background colours. Every write, edit, erase and scroll
 * changes all five together, so each cell's properties stay in step. The cursor, the scroll region
 * and the display origin use internal rows that index the whole array, with the screen starting at
 * ScreenTop(). The numbers the caller and the view see are 1-based. Changes collect into one
 * pending invalid rectangle and a cursor-moved flag, which the view drains through GetInvalidRect
 * and HasCursorMoved.
 */
#include "serial/terminal/SioTerminalBuffer.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

TSioTerminalBuffer::TSioTerminalBuffer(bool aUseWideChars)
    : FUseWideChars(aUseWideChars), FChars(std::make_unique<TSioTerminalArray>(aUseWideChars ? 2 : 1)),
      FCharSets(std::make_unique<TSioTerminalArray>(1)), FAttrs(std::make_unique<TSioTerminalArray>(1)),
      FForeColors(std::make_unique<TSioTerminalArray>(4)), FBackColors(std::make_unique<TSioTerminalArray>(4))
{
    // Blank cells in the character array are the default wide or 8-bit character; the other arrays
    // take the current rendition as their default item.
    uint32_t blank = aUseWideChars ? FDefWideChar : uint8_t(FDefAnsiChar);
    FChars->SetDefaultItem(&blank);
    FCharSets->SetDefaultItem(&FCharSet);
    FAttrs->SetDefaultItem(&FCharAttrs);
    FForeColors->SetDefaultItem(&FForeColor);
    FBackColors->SetDefaultItem(&FBackColor);
    // Every array gets FSVRowCount rows, the scroll-back included, so all five share one shape.
    ForEachArray([this](TSioTerminalArray& a) { a.taGrowArray(FSVRowCount, FColCount, -1); });
    ResizeTabStops();
    for (int c = 0; c < FColCount; c += 8)
        FHorzTabStops[size_t(c)] = true;
    RecalcDisplayRegion();
    FCursorRow = ScreenTop();
    FCursorCol = 0;
    Invalidate(ScreenTop(), FSVRowCount - 1, 0, FColCount - 1);
    MoveCursor(FCursorRow, FCursorCol, false);
}

void TSioTerminalBuffer::ResizeTabStops()
{
    FHorzTabStops.resize(size_t(std::max(FColCount, 0)), false);
    FVertTabStops.resize(size_t(std::max(FRowCount, 0)), false);
}

int TSioTerminalBuffer::GetRow() const
{
    // With absolute addressing the row counts from the screen's top, otherwise from the display
    // region's top. With ScreenTop() 100 and the cursor on internal row 102, absolute addressing
    // gives 3.
    return FCursorRow - (UseAbsAddress ? ScreenTop() : FDisplayOriginRow) + 1;
}

int TSioTerminalBuffer::GetCol() const
{
    return FCursorCol - (UseAbsAddress ? 0 : FDisplayOriginCol) + 1;
}

void TSioTerminalBuffer::RecalcDisplayRegion()
{
    FDisplayOriginCol = 0;
    FDisplayColCount = FColCount;
    if (FUseScrollRegion) {
        FDisplayOriginRow = FSRStartRow;
        FDisplayRowCount = FSREndRow - FSRStartRow + 1;
    } else {
        FDisplayOriginRow = ScreenTop();
        FDisplayRowCount = FRowCount;
    }
}

void TSioTerminalBuffer::MoveCursor(int aRow, int aCol, bool aOnlyIfChanged)
{
    // Once set, the flag stays set until HasCursorMoved reads it, so every MoveCursor call until
    // then runs the callback, whether the cursor moved or not.
    if (!aOnlyIfChanged || aRow != FCursorRow || aCol != FCursorCol)
        FCursorMoved = true;
    FCursorRow = aRow;
    FCursorCol = aCol;
    if (OnCursorMoved && FCursorMoved)
        OnCursorMoved(this, GetRow(), GetCol());
}

void TSioTerminalBuffer::Invalidate(int aFromRow, int aToRow, int aFromCol, int aToCol)
{
    // Internal rows and 0-based columns become 1-based screen coordinates. With ScreenTop() 100,
    // rows 100..101 become 1..2 and columns 0..79 become 1..80; scroll-back rows give 0 or less.
    TSioRect r{aFromCol + 1, aFromRow - ScreenTop() + 1, aToCol + 1, aToRow - ScreenTop() + 1};
    if (FDirty) {
        FInvalid.Left = std::min(FInvalid.Left, r.Left);
        FInvalid.Top = std::min(FInvalid.Top, r.Top);
        FInvalid.Right = std::max(FInvalid.Right, r.Right);
        FInvalid.Bottom = std::max(FInvalid.Bottom, r.Bottom);
        return;
    }
    // One pending region and one repaint request until the view takes it, so
    // a fast stream never floods the view's queue.
    FInvalid = r;
    FDirty = true;
    if (FTerminalHandle)
        PostMessage(FTerminalHandle, SIO_TERM_NEEDS_UPDATE, 0, 0);
}

void TSioTerminalBuffer::InvalidateCells(int aTopRow, int aLeftCol, int aBottomRow, int aRightCol)
{
    // Columns arrive 1-based, as the view counts them, and rows go through AbsInternalRow.
    Invalidate(AbsInternalRow(aTopRow), AbsInternalRow(aBottomRow), aLeftCol - 1, aRightCol - 1);
}

bool TSioTerminalBuffer::GetInvalidRect(TSioRect& R)
{
    if (!FDirty)
        return false;
    R = FInvalid;
    FDirty = false;
    return true;
}

bool TSioTerminalBuffer::HasCursorMoved()
{
    bool moved = FCursorMoved;
    FCursorMoved = false;
    return moved;
}

void TSioTerminalBuffer::ScrollRows(int aCount, int aTop, int aBottom)
{
    // The callback gets the scrolled range as screen-relative 1-based rows.
    ForEachArray([&](TSioTerminalArray& a) { a.ScrollRows(aCount, aTop, aBottom); });
    if (OnScrollRows)
        OnScrollRows(this, aCount, aTop - ScreenTop() + 1, aBottom - ScreenTop() + 1);
}

// Writing.

void TSioTerminalBuffer::WriteChar(char c)
{
    // A wrap delayed by the previous character happens now, before anything is stored, so the new
    // character lands on the next row or after a scroll.
    if (FPendingWrap) {
        MoveCursorRight(UseAutoWrap, true);
        FPendingWrap = false;
    }
    // Insert mode first opens one cell at the cursor in every array, pushing the rest of the row
    // right; this is why the whole row up to the margin is repainted below.
    if (UseInsertMode)
        ForEachArray([this](TSioTerminalArray& a) { a.InsertItems(1, FCursorRow, FCursorCol); });
    StoreCells(reinterpret_cast<const uint8_t*>(&c), 1);
    if (UseInsertMode)
        Invalidate(FCursorRow, FCursorRow, FCursorCol, RightMargin());
    else
        Invalidate(FCursorRow, FCursorRow, FCursorCol, FCursorCol);
    // A character written on the margin leaves the cursor there with a pending wrap. The next
    // character resolves it, and any cursor command cancels it.
    if (UseAutoWrapDelay && FCursorCol >= RightMargin()) {
        FPendingWrap = true;
        return;
    }
    MoveCursorRight(UseAutoWrap, true);
}

void TSioTerminalBuffer::StoreCells(const uint8_t* aChars, int aCount)
{
    // Each array cuts the run at the row's end. Characters go in as bytes widened to the item
    // size, and the other arrays take the current rendition.
    FChars->WriteBytes(FCursorRow, FCursorCol, aChars, aCount);
    FCharSets->FillItems(FCursorRow, FCursorCol, aCount, FCharSet);
    FAttrs->FillItems(FCursorRow, FCursorCol, aCount, FCharAttrs);
    FForeColors->FillItems(FCursorRow, FCursorCol, aCount, FForeColor);
    FBackColors->FillItems(FCursorRow, FCursorCol, aCount, FBackColor);
}

void TSioTerminalBuffer::WriteChars(const char* aChars, size_t aCount)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(aChars);
    const uint8_t* end = at + aCount;
    while (at < end) {
        // A pending wrap, insert mode or a cursor past the margin take the
        // character-by-character way.
        if (FPendingWrap || UseInsertMode || FCursorCol > RightMargin()) {
            WriteChar(char(*at++));
            continue;
        }
        // The characters that fit on the cursor's row, written as one run
        // with one changed rectangle and one cursor move: the same cells,
        // cursor and wrap as writing them one by one.
        const int room = RightMargin() - FCursorCol + 1;
        // Here room is at least 1, because a cursor past the margin took the path above. With
        // margin 79, the cursor on 75 and 10 characters, n is 5: cells 75..79 are filled and the
        // other 5 characters go round the loop again.
        const int n = int(std::min<ptrdiff_t>(end - at, room));
        StoreCells(at, n);
        Invalidate(FCursorRow, FCursorRow, FCursorCol, FCursorCol + n - 1);
        at += n;
        if (n < room) {
            MoveCursor(FCursorRow, FCursorCol + n, false);
            continue;
        }
        // A full run ends on the margin. When n is 1 the cursor already stood there, so only a
        // longer run needs the move; the wrap is then delayed or done, as for a single character.
        if (n > 1)
            MoveCursor(FCursorRow, RightMargin(), false);
        if (UseAutoWrapDelay)
            FPendingWrap = true;
        else
            MoveCursorRight(UseAutoWrap, true);
    }
}

void TSioTerminalBuffer::WriteString(const std::string& s)
{
    WriteChars(s.data(), s.size());
}

// Cursor.

void TSioTerminalBuffer::SetCursorPosition(int aRow, int aCol)
{
    FPendingWrap = false;
    SetRow(aRow);
    SetCol(aCol);
}

void TSioTerminalBuffer::SetCol(int aValue)
{
    FPendingWrap = false;
    if (aValue == GetCol())
        return;
    // In 64 bits: any int column, however far off, lands on the nearest one.
    int64_t col = int64_t(aValue) - 1 + (UseAbsAddress ? 0 : FDisplayOriginCol);
    // Column 1 maps to internal column 0 plus the origin. A value of 0 or less lands on column 0,
    // and one past the width lands on the last column.
    MoveCursor(FCursorRow, int(std::clamp<int64_t>(col, 0, std::max(FColCount - 1, 0))), false);
}

void TSioTerminalBuffer::SetRow(int aValue)
{
    FPendingWrap = false;
    if (aValue == GetRow())
        return;
    // The whole array in either addressing, the scroll-back included.
    int64_t row = int64_t(aValue) - 1 + (UseAbsAddress ? ScreenTop() : FDisplayOriginRow);
    // In absolute addressing with ScreenTop() 100, row 1 is internal row 100 and row -5 is row 94
    // in the scroll-back.
    MoveCursor(int(std::clamp<int64_t>(row, 0, std::max(FSVRowCount - 1, 0))), FCursorCol, false);
}

void TSioTerminalBuffer::MoveCursorRight(bool aWrap, bool aScroll)
{
    FPendingWrap = false;
    if (FCursorCol < RightMargin()) {
        MoveCursor(FCursorRow, FCursorCol + 1, false);
        return;
    }
    if (!aWrap)
        return;
    // On the margin with wrap allowed, the cursor goes to the origin column of the next row unless
    // it sits on the region's bottom row.
    if (FCursorRow < RegionBottom()) {
        MoveCursor(FCursorRow + 1, FDisplayOriginCol, false);
        return;
    }
    if (!aScroll)
        return;
    // Without a scroll region the scroll starts at internal row 0. The screen's top line moves
    // into the rows above the screen, and the oldest line's block row is cleared and reused as the
    // new bottom line.
    int top = FUseScrollRegion ? FDisplayOriginRow : 0;
    ScrollRows(1, top, RegionBottom());
    // Only rows from the screen's top are repainted, since scroll-back rows are not on the screen.
    Invalidate(std::max(top, ScreenTop()), RegionBottom(), 0, FColCount - 1);
    MoveCursor(FCursorRow, FDisplayOriginCol, false);
}

void TSioTerminalBuffer::MoveCursorLeft(bool aWrap, bool aScroll)
{
    FPendingWrap = false;
    if (FCursorCol > FDisplayOriginCol) {
        MoveCursor(FCursorRow, FCursorCol - 1, false);
        return;
    }
    if (!aWrap)
        return;
    if (FCursorRow > FDisplayOriginRow) {
        MoveCursor(FCursorRow - 1, RightMargin(), false);
        return;
    }
    if (!aScroll)
        return;
    // Scrolling down covers only the display region, so the scroll-back is never pulled back onto
    // the screen, and the region's bottom line is lost.
    ScrollRows(-1, FDisplayOriginRow, RegionBottom());
    Invalidate(FDisplayOriginRow, RegionBottom(), 0, FColCount - 1);
    MoveCursor(FCursorRow, RightMargin(), false);
}

void TSioTerminalBuffer::MoveCursorDown(bool aScroll)
{
    FPendingWrap = false;
    if (FCursorRow < RegionBottom()) {
        MoveCursor(FCursorRow + 1, FCursorCol, false);
        return;
    }
    if (!aScroll)
        return;
    int top = FUseScrollRegion ? FDisplayOriginRow : 0;
    ScrollRows(1, top, RegionBottom());
    Invalidate(std::max(top, ScreenTop()), RegionBottom(), 0, FColCount - 1);
}

void TSioTerminalBuffer::MoveCursorUp(bool aScroll)
{
    FPendingWrap = false;
    if (FCursorRow > FDisplayOriginRow) {
        MoveCursor(FCursorRow - 1, FCursorCol, false);
        return;
    }
    if (!aScroll)
        return;
    // The cursor's row becomes the blank row that scrolled in.
    ScrollRows(-1, FDisplayOriginRow, RegionBottom());
    Invalidate(FDisplayOriginRow, RegionBottom(), 0, FColCount - 1);
}

void TSioTerminalBuffer::DoBackspace()
{
    FPendingWrap = false;
    if (FCursorCol > FDisplayOriginCol)
        MoveCursor(FCursorRow, FCursorCol - 1, false);
}

void TSioTerminalBuffer::DoCarriageReturn()
{
    FPendingWrap = false;
    MoveCursor(FCursorRow, FDisplayOriginCol, true);
}

void TSioTerminalBuffer::DoLineFeed()
{
    FPendingWrap = false;
    // New-line mode returns to the origin column before the move down, which may scroll the
    // region.
    if (UseNewLineMode)
        DoCarriageReturn();
    MoveCursorDown(true);
}

void TSioTerminalBuffer::DoHorzTab()
{
    FPendingWrap = false;
    if (FColCount < 1)
        return;
    int col = FCursorCol + 1;
    // The scan looks for the next stop after the cursor and halts at the margin. With stops at 0,
    // 8 and 16 and the cursor on 3, the cursor goes to 8; past the last stop it goes to the
    // margin.
    while (col < RightMargin() && !FHorzTabStops[size_t(col)])
        ++col;
    MoveCursor(FCursorRow, std::min(col, RightMargin()), true);
}

void TSioTerminalBuffer::DoBackHorzTab()
{
    FPendingWrap = false;
    int col = FCursorCol - 1;
    // The origin column acts as a stop. From column 0 the scan starts at -1 and the loop is
    // skipped, so the cursor stays at 0.
    while (col > FDisplayOriginCol && !FHorzTabStops[size_t(col)])
        --col;
    MoveCursor(FCursorRow, std::max(col, FDisplayOriginCol), true);
}

void TSioTerminalBuffer::DoVertTab()
{
    FPendingWrap = false;
    if (FRowCount < 1)
        return;
    int row = FCursorRow + 1;
    // Vertical stops are indexed by screen-relative row; with none below the cursor, it goes to
    // the region's bottom row.
    while (row < RegionBottom() && !FVertTabStops[size_t(row - ScreenTop())])
        ++row;
    MoveCursor(std::min(row, RegionBottom()), FCursorCol, true);
}

void TSioTerminalBuffer::DoBackVertTab()
{
    FPendingWrap = false;
    if (FRowCount < 1)
        return;
    int row = FCursorRow - 1;
    // The row >= ScreenTop() test keeps the index non-negative. With no stop above, the cursor
    // goes to the display origin row.
    while (row > FDisplayOriginRow && row >= ScreenTop() && !FVertTabStops[size_t(row - ScreenTop())])
        --row;
    MoveCursor(std::max(row, FDisplayOriginRow), FCursorCol, true);
}

// Tab stops.

void TSioTerminalBuffer::SetHorzTabStop()
{
    if (FCursorCol >= 0 && FCursorCol < FColCount)
        FHorzTabStops[size_t(FCursorCol)] = true;
}

void TSioTerminalBuffer::ClearHorzTabStop()
{
    if (FCursorCol >= 0 && FCursorCol < FColCount)
        FHorzTabStops[size_t(FCursorCol)] = false;
}

void TSioTerminalBuffer::ClearAllHorzTabStops()
{
    std::fill(FHorzTabStops.begin(), FHorzTabStops.end(), false);
}

void TSioTerminalBuffer::SetVertTabStop()
{
    // Vertical stops belong to screen rows, so a cursor in the scroll-back sets or clears nothing.
    int row = FCursorRow - ScreenTop();
    if (row >= 0 && row < FRowCount)
        FVertTabStops[size_t(row)] = true;
}

void TSioTerminalBuffer::ClearVertTabStop()
{
    int row = FCursorRow - ScreenTop();
    if (row >= 0 && row < FRowCount)
        FVertTabStops[size_t(row)] = false;
}

void TSioTerminalBuffer::ClearAllVertTabStops()
{
    std::fill(FVertTabStops.begin(), FVertTabStops.end(), false);
}

// Editing.

void TSioTerminalBuffer::DeleteChars(int aCount)
{
    FPendingWrap = false;
    // The count is capped at the cells from the cursor to the margin. With margin 79 and the
    // cursor on 77, DeleteChars(10) deletes 3.
    aCount = std::min(aCount, RightMargin() - FCursorCol + 1);
    if (aCount <= 0)
        return;
    ForEachArray([&](TSioTerminalArray& a) { a.DeleteItems(aCount, FCursorRow, FCursorCol); });
    Invalidate(FCursorRow, FCursorRow, FCursorCol, RightMargin());
}

void TSioTerminalBuffer::InsertChars(int aCount)
{
    FPendingWrap = false;
    aCount = std::min(aCount, RightMargin() - FCursorCol + 1);
    if (aCount <= 0)
        return;
    ForEachArray([&](TSioTerminalArray& a) { a.InsertItems(aCount, FCursorRow, FCursorCol); });
    Invalidate(FCursorRow, FCursorRow, FCursorCol, RightMargin());
}

void TSioTerminalBuffer::InsertLines(int aCount)
{
    FPendingWrap = false;
    // A cursor below the region's bottom is outside the region, so nothing moves.
    if (aCount <= 0 || FCursorRow > RegionBottom())
        return;
    // Scrolling the rows from the cursor to the region's bottom downward opens blank lines at the
    // cursor. Lines pushed past the bottom are lost, and a count larger than the range just clears
    // it.
    ScrollRows(-aCount, FCursorRow, RegionBottom());
    Invalidate(FCursorRow, RegionBottom(), FDisplayOriginCol, RightMargin());
}

void TSioTerminalBuffer::DeleteLines(int aCount)
{
    FPendingWrap = false;
    if (aCount <= 0 || FCursorRow > RegionBottom())
        return;
    ScrollRows(aCount, FCursorRow, RegionBottom());
    Invalidate(FCursorRow, RegionBottom(), FDisplayOriginCol, RightMargin());
}

void TSioTerminalBuffer::EraseChars(int aCount)
{
    FPendingWrap = false;
    // The cursor's row, then on at the origin column up to the region's end.
    const int lastRow = std::max(FCursorRow, RegionBottom());
    int row = FCursorRow;
    int col = FCursorCol;
    while (aCount > 0 && row <= lastRow) {
        // Each pass clears to the margin or to the last counted cell, and the cursor does not
        // move. With margin 79, the cursor on 75 and a count of 10, columns 75..79 are cleared,
        // then 5 cells from the origin column of the next row.
        int last = aCount > RightMargin() - col ? RightMargin() : col + aCount - 1;
        ForEachArray([&](TSioTerminalArray& a) { a.ClearItems(row, col, last); });
        Invalidate(row, row, col, last);
        aCount -= last - col + 1;
        ++row;
        col = FDisplayOriginCol;
    }
}

void TSioTerminalBuffer::EraseLine()
{
    FPendingWrap = false;
    ForEachArray([&](TSioTerminalArray& a) { a.ClearItems(FCursorRow, FDisplayOriginCol, RightMargin()); });
    Invalidate(FCursorRow, FCursorRow, FDisplayOriginCol, RightMargin());
}

void TSioTerminalBuffer::EraseToEOL()
{
    FPendingWrap = false;
    ForEachArray([&](TSioTerminalArray& a) { a.ClearItems(FCursorRow, FCursorCol, RightMargin()); });
    Invalidate(FCursorRow, FCursorRow, FCursorCol, RightMargin());
}

void TSioTerminalBuffer::EraseFromBOL()
{
    FPendingWrap = false;
    ForEachArray([&](TSioTerminalArray& a) { a.ClearItems(FCursorRow, FDisplayOriginCol, FCursorCol); });
    Invalidate(FCursorRow, FCursorRow, FDisplayOriginCol, FCursorCol);
}

void TSioTerminalBuffer::EraseToEOW()
{
    FPendingWrap = false;
    // The rest of the cursor's row is cleared over the full width. Every row below it is then
    // scrolled up by the range's whole height, which clears those rows without rotating and
    // reports the change through OnScrollRows.
    ForEachArray([&](TSioTerminalArray& a) { a.ClearItems(FCursorRow, FCursorCol, FColCount - 1); });
    Invalidate(FCursorRow, FCursorRow, FCursorCol, FColCount - 1);
    int last = FSVRowCount - 1;
    if (FCursorRow < last) {
        ScrollRows(last - FCursorRow, FCursorRow + 1, last);
        Invalidate(FCursorRow + 1, last, 0, FColCount - 1);
    }
}

void TSioTerminalBuffer::EraseFromBOW()
{
    FPendingWrap = false;
    // The start of the cursor's row through the cursor is cleared, then every screen row above it
    // by a full-height scroll; the scroll-back is left alone.
    ForEachArray([&](TSioTerminalArray& a) { a.ClearItems(FCursorRow, 0, FCursorCol); });
    Invalidate(FCursorRow, FCursorRow, 0, FCursorCol);
    if (FCursorRow > ScreenTop()) {
        ScrollRows(FCursorRow - ScreenTop(), ScreenTop(), FCursorRow - 1);
        Invalidate(ScreenTop(), FCursorRow - 1, 0, FColCount - 1);
    }
}

void TSioTerminalBuffer::EraseScreen()
{
    FPendingWrap = false;
    // The whole array scrolls up by the screen's height and FRowCount rows at the bottom are
    // cleared; the cursor keeps its position. With 1000 rows and a 25-row screen, rows 25..999
    // move to 0..974.
    ScrollRows(FRowCount, 0, FSVRowCount - 1);
    Invalidate(ScreenTop(), FSVRowCount - 1, 0, FColCount - 1);
}

void TSioTerminalBuffer::EraseAll()
{
    FPendingWrap = false;
    ForEachArray([](TSioTerminalArray& a) { a.Clear(); });
    MoveCursor(ScreenTop(), 0, false);
    Invalidate(ScreenTop(), FSVRowCount - 1, 0, FColCount - 1);
}

// Region and state.

void TSioTerminalBuffer::SetScrollRegion(int aTopRow, int aBottomRow)
{
    FPendingWrap = false;
    if (aTopRow > aBottomRow)
        std::swap(aTopRow, aBottomRow);
    // The size is compared in 64 bits, before clamping, so a region of fewer than two rows is
    // refused and a huge bottom cannot overflow. On 25 rows, (5, 10) turns a region on and (1, 25)
    // turns it off.
    if (int64_t(aBottomRow) - aTopRow < 1)
        return;
    // Clamped after the size test: a region reaching below the screen may
    // become a single row.
    aTopRow = std::clamp(aTopRow, 1, FRowCount);
    aBottomRow = std::clamp(aBottomRow, 1, FRowCount);
    FSRStartRow = AbsInternalRow(aTopRow);
    FSREndRow = AbsInternalRow(aBottomRow);
    // SetUseScrollRegion returns early on an unchanged value. Turning the region off first makes
    // the later true call run even when a region was already on, so the new bounds apply and the
    // cursor is homed.
    if (FUseScrollRegion)
        SetUseScrollRegion(false);
    if (!(aTopRow == 1 && aBottomRow == FRowCount))
        SetUseScrollRegion(true);
}

void TSioTerminalBuffer::SetUseScrollRegion(bool aValue)
{
    FPendingWrap = false;
    if (aValue == FUseScrollRegion)
        return;
    FUseScrollRegion = aValue;
    if (aValue && (FSRStartRow < ScreenTop() || FSREndRow >= FSVRowCount || FSREndRow < FSRStartRow)) {
        FSRStartRow = ScreenTop();
        FSREndRow = FSVRowCount - 1;
    }
    RecalcDisplayRegion();
    MoveCursor(FDisplayOriginRow, FDisplayOriginCol, false);
}

void TSioTerminalBuffer::Reset()
{
    FPendingWrap = false;
    // The rendition and the array defaults are restored before the arrays are cleared, so every
    // cell is cleared to the default rendition.
    FCharAttrs = FDefCharAttrs;
    FForeColor = FDefForeColor;
    FBackColor = FDefBackColor;
    FCharSet = FDefCharSet;
    uint32_t blank = FUseWideChars ? FDefWideChar : uint8_t(FDefAnsiChar);
    FChars->SetDefaultItem(&blank);
    FCharSets->SetDefaultItem(&FCharSet);
    FAttrs->SetDefaultItem(&FCharAttrs);
    FForeColors->SetDefaultItem(&FForeColor);
    FBackColors->SetDefaultItem(&FBackColor);
    ForEachArray([](TSioTerminalArray& a) { a.Clear(); });
    std::fill(FHorzTabStops.begin(), FHorzTabStops.end(), false);
    std::fill(FVertTabStops.begin(), FVertTabStops.end(), false);
    for (int c = 0; c < FColCount; c += 8)
        FHorzTabStops[size_t(c)] = true;
    UseAbsAddress = true;
    UseAutoWrap = true;
    UseAutoWrapDelay = true;
    UseInsertMode = false;
    UseNewLineMode = false;
    SetUseScrollRegion(false);
    FPendingWrap = false;
    MoveCursor(ScreenTop(), 0, false);
}

// Rendition.

namespace {

// Stores a new current value and makes it what cleared cells get.
template <class T> void SetRendition(T& aField, TSioTerminalArray& aArray, T aValue)
{
    if (aValue == aField)
        return;
    aField = aValue;
    // Cells cleared, inserted or scrolled in later take the new value; cells already written keep
    // theirs.
    aArray.SetDefaultItem(&aField);
}

} // namespace

void TSioTerminalBuffer::SetCharAttrs(TSioTerminalCharAttrs aValue)
{
    SetRendition(FCharAttrs, *FAttrs, aValue);
}

void TSioTerminalBuffer::SetForeColor(TSioColor aValue)
{
    SetRendition(FForeColor, *FForeColors, aValue);
}

void TSioTerminalBuffer::SetBackColor(TSioColor aValue)
{
    SetRendition(FBackColor, *FBackColors, aValue);
}

void TSioTerminalBuffer::SetCharSet(uint8_t aValue)
{
    SetRendition(FCharSet, *FCharSets, aValue);
}

void TSioTerminalBuffer::SetDefForeColor(TSioColor aValue)
{
    if (aValue == FDefForeColor)
        return;
    // Every visible cell that holds the old default is given the new one, whether it was written
    // explicitly or not. The array's default item, which is the current colour, does not change.
    FForeColors->ReplaceItems(&FDefForeColor, &aValue);
    FDefForeColor = aValue;
}

void TSioTerminalBuffer::SetDefBackColor(TSioColor aValue)
{
    if (aValue == FDefBackColor)
        return;
    FBackColors->ReplaceItems(&FDefBackColor, &aValue);
    FDefBackColor = aValue;
}

void TSioTerminalBuffer::SetDefAnsiChar(char aValue)
{
    if (aValue == FDefAnsiChar)
        return;
    // Only the blank used for cells cleared later changes; cells already blank keep the old
    // character.
    FDefAnsiChar = aValue;
    uint32_t item = uint8_t(aValue);
    FChars->SetDefaultItem(&item);
}

// Geometry.

void TSioTerminalBuffer::SetColCount(int aValue)
{
    if (aValue == FColCount)
        return;
    // Counts under 2 throw. The arrays keep their rows and left columns, new tab-stop columns
    // start unset, and the cursor goes home, either directly or by switching the region off.
    if (aValue < 2)
        throw Exception("TSioTerminalBuffer.tbSetColCount: new count too small");
    FPendingWrap = false;
    FColCount = aValue;
    FHorzTabStops.resize(size_t(aValue), false);
    if (FSVRowCount > 0) {
        ForEachArray([&](TSioTerminalArray& a) { a.taGrowArray(FSVRowCount, aValue, -1); });
        Invalidate(ScreenTop(), FSVRowCount - 1, 0, FColCount - 1);
        if (!FUseScrollRegion) {
            FDisplayColCount = aValue;
            MoveCursor(ScreenTop(), 0, false);
        } else {
            SetUseScrollRegion(false);
        }
    }
}

void TSioTerminalBuffer::SetRowCount(int aValue)
{
    // A count above the scroll-back height is ignored without throwing. The arrays keep their
    // shape; only the screen's row count and its vertical tab stops change.
    if (aValue == FRowCount || aValue > FSVRowCount)
        return;
    if (aValue < 2)
        throw Exception("TSioTerminalBuffer.tbSetRowCount: new count too small");
    FPendingWrap = false;
    SetUseScrollRegion(false);
    FRowCount = aValue;
    FVertTabStops.assign(size_t(aValue), false);
    FDisplayOriginRow = ScreenTop();
    FDisplayRowCount = aValue;
    if (FCursorRow < FDisplayOriginRow)
        MoveCursor(FDisplayOriginRow, FCursorCol, false);
    Invalidate(ScreenTop(), FSVRowCount - 1, 0, FColCount - 1);
}

void TSioTerminalBuffer::SetSVRowCount(int aValue)
{
    if (aValue == FSVRowCount)
        return;
    if (aValue < 2)
        throw Exception("TSioTerminalBuffer.tbSetSVRowCount: new count too small");
    FPendingWrap = false;
    int old = FSVRowCount;
    // The screen cannot be taller than the whole array, and its vertical stops are reset if it
    // shrinks.
    if (FRowCount > aValue) {
        FRowCount = aValue;
        FVertTabStops.assign(size_t(aValue), false);
    }
    FSVRowCount = aValue;
    // taGrowArray keeps rows bottom-aligned, so every internal row index moves by the change in
    // height. Going from 1000 rows to 500, a cursor on row 990 moves to 490; all the indexes are
    // then clamped into the new array.
    int shift = aValue - old;
    FCursorRow = std::clamp(FCursorRow + shift, 0, aValue - 1);
    FSRStartRow = std::clamp(FSRStartRow + shift, 0, aValue - 1);
    FSREndRow = std::clamp(FSREndRow + shift, 0, aValue - 1);
    if (FUseScrollRegion && FSRStartRow < ScreenTop())
        SetUseScrollRegion(false);
    RecalcDisplayRegion();
    if (FColCount > 0) {
        ForEachArray([&](TSioTerminalArray& a) { a.taGrowArray(aValue, FColCount, -1); });
        Invalidate(ScreenTop(), FSVRowCount - 1, 0, FColCount - 1);
    }
}

// The view's access.

const void* TSioTerminalBuffer::GetLineCharPtr(int aRow) const
{
    // The view reads a whole line from this pointer, since a row's cells are contiguous for at
    // least the column count; a row outside the array gives null.
    return FChars->GetItemPtr(AbsInternalRow(aRow), 0);
}

const uint8_t* TSioTerminalBuffer::GetLineCharSetPtr(int aRow) const
{
    return static_cast<const uint8_t*>(FCharSets->GetItemPtr(AbsInternalRow(aRow), 0));
}

const uint8_t* TSioTerminalBuffer::GetLineAttrPtr(int aRow) const
{
    return static_cast<const uint8_t*>(FAttrs->GetItemPtr(AbsInternalRow(aRow), 0));
}

const TSioColor* TSioTerminalBuffer::GetLineForeColorPtr(int aRow) const
{
    return static_cast<const TSioColor*>(FForeColors->GetItemPtr(AbsInternalRow(aRow), 0));
}

const TSioColor* TSioTerminalBuffer::GetLineBackColorPtr(int aRow) const
{
    return static_cast<const TSioColor*>(FBackColors->GetItemPtr(AbsInternalRow(aRow), 0));
}

uint32_t TSioTerminalBuffer::CellItem(const TSioTerminalArray& aArray, int aRow, int aCol,
                                      uint32_t aOutside) const
{
    // Columns are 1-based and checked against the visible width, giving aOutside beyond it. A row
    // outside the array gives 0 from GetItem, whatever aOutside is.
    return aCol < 1 || aCol > FColCount ? aOutside : aArray.GetItem(AbsInternalRow(aRow), aCol - 1);
}

void TSioTerminalBuffer::SetCellItem(TSioTerminalArray& aArray, int aRow, int aCol, uint32_t aValue)
{
    if (aCol >= 1 && aCol <= FColCount)
        aArray.SetItem(AbsInternalRow(aRow), aCol - 1, aValue);
}

char TSioTerminalBuffer::GetCellChar(int aRow, int aCol) const
{
    return char(CellItem(*FChars, aRow, aCol, 0));
}

uint8_t TSioTerminalBuffer::GetCellCharSet(int aRow, int aCol) const
{
    return uint8_t(CellItem(*FCharSets, aRow, aCol, 0));
}

TSioTerminalCharAttrs TSioTerminalBuffer::GetCellAttrs(int aRow, int aCol) const
{
    return TSioTerminalCharAttrs(CellItem(*FAttrs, aRow, aCol, 0));
}

TSioColor TSioTerminalBuffer::GetCellForeColor(int aRow, int aCol) const
{
    return CellItem(*FForeColors, aRow, aCol, SioWhite);
}

TSioColor TSioTerminalBuffer::GetCellBackColor(int aRow, int aCol) const
{
    return CellItem(*FBackColors, aRow, aCol, 0);
}

void TSioTerminalBuffer::SetCellChar(int aRow, int aCol, char c)
{
    SetCellItem(*FChars, aRow, aCol, uint8_t(c));
}

void TSioTerminalBuffer::SetCellCharSet(int aRow, int aCol, uint8_t v)
{
    SetCellItem(*FCharSets, aRow, aCol, v);
}

void TSioTerminalBuffer::SetCellAttrs(int aRow, int aCol, TSioTerminalCharAttrs v)
{
    SetCellItem(*FAttrs, aRow, aCol, v);
}

void TSioTerminalBuffer::SetCellForeColor(int aRow, int aCol, TSioColor v)
{
    SetCellItem(*FForeColors, aRow, aCol, v);
}

void TSioTerminalBuffer::SetCellBackColor(int aRow, int aCol, TSioColor v)
{
    SetCellItem(*FBackColors, aRow, aCol, v);
}

std::string TSioTerminalBuffer::GetLineText(int aRow) const
{
    int row = AbsInternalRow(aRow);
    if (row < 0 || row >= FSVRowCount)
        return {};
    // The text holds one char per visible column, each character item truncated to char; a row
    // outside the array gives an empty string.
    std::string text(size_t(FColCount), ' ');
    for (int c = 0; c < FColCount; ++c)
        text[size_t(c)] = char(FChars->GetItem(row, c));
    return text;
}
