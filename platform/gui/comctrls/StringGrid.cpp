/*
 * Implements a grid with fixed leading rows and columns, a scrolling body that starts at TopLeft,
 * a current cell whose anchor marks out the selection, and an in-place mask edit for editing
 * cells. Column widths and row heights are sparse maps over default values. CellRect, MouseCoord,
 * Paint and the visible-count methods all add up those sizes plus GridLineWidth, walking the fixed
 * cells first and then jumping to TopLeft. Every move goes through FocusCell, which asks
 * SelectCell, and then MoveCurrent, which saves and hides the editor, scrolls the cell into view
 * and repaints. The draw grid hands cell drawing, edit text and masks to events; the string grid
 * stores texts and objects in a sparse map and offers each row and column as a string list.
 */
#include "platform/gui/comctrls/StringGrid.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/ListWindows.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>

namespace {

// F2 is the virtual key code right after F1.
constexpr WORD VK_F2 = VK_F1 + 1;

[[noreturn]] void IndexOutOfRange()
{
    throw EInvalidGridOperation("Grid index out of range");
}

} // namespace

// ------------------------------------------------------------- TInplaceEdit

TInplaceEdit::TInplaceEdit(TCustomGrid* Grid) : TCustomMaskEdit(Grid), OwnerGrid(Grid)
{
    BorderStyle = bsNone;
    TabStop = false;
    Visible = false;
    AutoSelect = false;
}

// ShowEditor calls this with Loading set, so the SetText here does not write back to the cell
// through Change.
void TInplaceEdit::UpdateContents()
{
    const int col = OwnerGrid->GetCol(), row = OwnerGrid->GetRow();
    SetEditMask(OwnerGrid->GetEditMask(col, row));
    SetText(OwnerGrid->GetEditText(col, row));
    SetMaxLength(OwnerGrid->GetEditLimit());
}

void TInplaceEdit::Dispatch(TMessage& Message)
{
    TCustomMaskEdit::Dispatch(Message);
    // Enter and Escape end the editing, Tab moves on when the grid says so.
    if (Message.Msg == WM_GETDLGCODE)
        Message.Result |= DLGC_WANTALLKEYS | ((OwnerGrid->Options & TCustomGrid::goTabs) ? DLGC_WANTTAB : 0);
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // The grid's keys first: the mask would take Up and Down.
    if (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_TAB ||
        Key == VK_RETURN || Key == VK_ESCAPE)
        TCustomEdit::KeyDown(Key, Shift);
    else
        TCustomMaskEdit::KeyDown(Key, Shift);
    // The edit's own handling runs before these cases. Escape puts the start text back, and Enter
    // validates and closes the editor unless it is always shown. Movement keys go to the grid;
    // with goAlwaysShowEditor, MoveCurrent opens the editor again in the new cell. Setting Key to
    // 0 stops further handling.
    switch (Key) {
    case VK_ESCAPE:
        OwnerGrid->HideEditor(true);
        OwnerGrid->SetFocus();
        Key = 0;
        break;
    case VK_RETURN:
        OwnerGrid->ValidateEditor();
        if (!(OwnerGrid->Options & TCustomGrid::goAlwaysShowEditor)) {
            OwnerGrid->HideEditor();
            OwnerGrid->SetFocus();
        }
        Key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
        // The key is consumed only when MoveByKey handles it; with goTabs off it returns false for
        // Tab, so the key goes on.
        if (OwnerGrid->MoveByKey(Key, Shift))
            Key = 0;
        break;
    default:
        break;
    }
}

void TInplaceEdit::KeyPress(char& Key)
{
    // Their work was done on the key itself.
    if (Key == '\r' || Key == 27 || Key == '\t') {
        // These characters skip the mask edit's key handling, so they are never inserted into the
        // text.
        TCustomEdit::KeyPress(Key);
        Key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

// Loading keeps the loads done by ShowEditor and HideEditor out of the cell, and a hidden editor
// writes nothing.
void TInplaceEdit::Change()
{
    TCustomMaskEdit::Change();
    // What is typed reaches the cell at once.
    if (!Loading && Visible)
        OwnerGrid->SetEditText(OwnerGrid->GetCol(), OwnerGrid->GetRow(), GetText());
}

// -------------------------------------------------------------- TCustomGrid

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle = csCaptureMouse | csOpaque | csDoubleClicks;
    Width = 320;
    Height = 120;
    TabStop = true;
    Color = clWindow;
    ParentColor = false;
}

TCustomGrid::~TCustomGrid() = default;

// Throws for any cell outside 0..ColCount-1 by 0..RowCount-1; fixed cells pass the check.
void TCustomGrid::CheckCell(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount || ARow >= RowCount)
        IndexOutOfRange();
}

void TCustomGrid::SetColCount(int Value)
{
    SetCount(Value, ColCount, FixedCols, ColWidths, &TGridCoord::X);
}

void TCustomGrid::SetRowCount(int Value)
{
    SetCount(Value, RowCount, FixedRows, RowHeights, &TGridCoord::Y);
}

// At least one cell is kept, and the fixed count is lowered until one scrolling cell remains.
// HideEditor runs first so the editor's text reaches its cell before that cell can be clamped
// away. Custom sizes at or past the new end are dropped. Example: 10 rows with 3 fixed, set to 2,
// gives RowCount 2 and FixedRows 1, with the rows of Current, Anchor and TopLeft clamped to 1.
void TCustomGrid::SetCount(int Value, int& Count, int& Fixed, std::map<int, int>& Sizes,
                           int TGridCoord::*Axis)
{
    Value = std::max(Value, 1);
    if (Value == Count)
        return;
    HideEditor();
    Count = Value;
    Fixed = std::min(Fixed, Count - 1);
    Sizes.erase(Sizes.lower_bound(Count), Sizes.end());
    KeepCellsIn(Fixed, Count, Axis);
}

// Unlike the count setters, this throws on a value out of range, since at least one scrolling
// column must remain. StartAfterFixed then puts the current cell, anchor and top left on the first
// scrolling column, even if they stood further on. SetFixedRows does the same for rows.
void TCustomGrid::SetFixedCols(int Value)
{
    if (Value < 0 || Value >= ColCount)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    HideEditor();
    FixedCols = Value;
    StartAfterFixed(FixedCols, &TGridCoord::X);
}

void TCustomGrid::SetFixedRows(int Value)
{
    if (Value < 0 || Value >= RowCount)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    HideEditor();
    FixedRows = Value;
    StartAfterFixed(FixedRows, &TGridCoord::Y);
}

// Clamps the three coordinates on one axis into First..Count-1; the member pointer picks X or Y,
// so rows and columns share this code.
void TCustomGrid::KeepCellsIn(int First, int Count, int TGridCoord::*Axis)
{
    for (TGridCoord* cell : {&Current, &Anchor, &TopLeft})
        cell->*Axis = std::clamp(cell->*Axis, First, Count - 1);
    InvalidateGrid();
}

void TCustomGrid::StartAfterFixed(int First, int TGridCoord::*Axis)
{
    // Other fixed cells: the grid shows (and the user starts at) the first
    // cell after them, as a new grid does; with fewer fixed cells the ones
    // they left are no longer scrolled out of sight.
    for (TGridCoord* cell : {&Current, &Anchor, &TopLeft})
        cell->*Axis = First;
    InvalidateGrid();
}

// A new default drops every per-column width, so all columns take the new value; a negative value
// becomes 0. SetDefaultRowHeight does the same for rows.
void TCustomGrid::SetDefaultColWidth(int Value)
{
    DefaultColWidth = std::max(Value, 0);
    ColWidths.clear();
    InvalidateGrid();
}

void TCustomGrid::SetDefaultRowHeight(int Value)
{
    DefaultRowHeight = std::max(Value, 0);
    RowHeights.clear();
    InvalidateGrid();
}

void TCustomGrid::SetGridLineWidth(int Value)
{
    GridLineWidth = std::max(Value, 0);
    InvalidateGrid();
}

// Turning editing off or row select on closes the editor. Turning always-show on opens it, but
// only once a window exists.
void TCustomGrid::SetOptions(TGridOptions Value)
{
    Options = Value;
    if (!(Options & goEditing) || (Options & goRowSelect))
        HideEditor();
    else if ((Options & goAlwaysShowEditor) && HandleAllocated())
        ShowEditor();
    InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    FixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    ScrollBars = Value;
    UpdateScrollBars();
}

// A border change needs a new window; until one exists, the value is only stored.
void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    if (HandleAllocated())
        RecreateWnd();
}

// Columns with no entry in the map take DefaultColWidth, so the map only needs to hold the columns
// that differ.
int TCustomGrid::GetColWidth(int Index) const
{
    const auto it = ColWidths.find(Index);
    return it == ColWidths.end() ? DefaultColWidth : it->second;
}

void TCustomGrid::SetColWidth(int Index, int Value)
{
    if (Index < 0 || Index >= ColCount)
        IndexOutOfRange();
    ColWidths[Index] = std::max(Value, 0);
    InvalidateGrid();
}

int TCustomGrid::GetRowHeight(int Index) const
{
    const auto it = RowHeights.find(Index);
    return it == RowHeights.end() ? DefaultRowHeight : it->second;
}

void TCustomGrid::SetRowHeight(int Index, int Value)
{
    if (Index < 0 || Index >= RowCount)
        IndexOutOfRange();
    RowHeights[Index] = std::max(Value, 0);
    InvalidateGrid();
}

// Each column adds its width plus one grid line, so an empty range (Last < First) gives 0.
// Example: widths 64 and 40 with GridLineWidth 1 give 106.
int TCustomGrid::ExtentOfCols(int First, int Last) const
{
    int extent = 0;
    for (int c = First; c <= Last; ++c)
        extent += GetColWidth(c) + GridLineWidth;
    return extent;
}

int TCustomGrid::ExtentOfRows(int First, int Last) const
{
    int extent = 0;
    for (int r = First; r <= Last; ++r)
        extent += GetRowHeight(r) + GridLineWidth;
    return extent;
}

// Fixed columns can never become current. FocusCell still asks SelectCell, which may refuse the
// move.
void TCustomGrid::SetCol(int Value)
{
    CheckCell(Value, Current.Y);
    if (Value < FixedCols)
        IndexOutOfRange();
    FocusCell(Value, Current.Y, true);
}

void TCustomGrid::SetRow(int Value)
{
    CheckCell(Current.X, Value);
    if (Value < FixedRows)
        IndexOutOfRange();
    FocusCell(Current.X, Value, true);
}

// The value is clamped to the scrolling columns, so it can be as large as the last column even if
// that leaves space unused. Nothing happens when it does not change.
void TCustomGrid::SetLeftCol(int Value)
{
    Value = std::clamp(Value, FixedCols, ColCount - 1);
    if (Value == TopLeft.X)
        return;
    TopLeft.X = Value;
    TopLeftChanged();
}

void TCustomGrid::SetTopRow(int Value)
{
    Value = std::clamp(Value, FixedRows, RowCount - 1);
    if (Value == TopLeft.Y)
        return;
    TopLeft.Y = Value;
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged()
{
    InvalidateGrid();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Puts the anchor and the current cell in order as a rectangle; with row select it spans every
// scrolling column. Example: anchor (4,2) and current (1,5) give Left 1, Top 2, Right 4, Bottom 5.
TGridRect TCustomGrid::GetSelection() const
{
    TGridRect r{std::min(Anchor.X, Current.X), std::min(Anchor.Y, Current.Y), std::max(Anchor.X, Current.X),
                std::max(Anchor.Y, Current.Y)};
    if (Options & goRowSelect) {
        r.Left = FixedCols;
        r.Right = ColCount - 1;
    }
    return r;
}

// Both corners are checked first. The anchor is set only if FocusCell actually reached the top
// left corner, which SelectCell can refuse.
void TCustomGrid::SetSelection(const TGridRect& Value)
{
    CheckCell(Value.Left, Value.Top);
    CheckCell(Value.Right, Value.Bottom);
    // The current cell is the rectangle's top left, its anchor the other end.
    FocusCell(Value.Left, Value.Top, true);
    if (Current == TGridCoord{Value.Left, Value.Top}) {
        Anchor = {Value.Right, Value.Bottom};
        InvalidateGrid();
    }
}

// Counts the whole columns from TopLeft.X that fit in the width left after the fixed columns; the
// last column's trailing grid line does not have to fit. Example: 200 pixels and columns of 64
// with 1-pixel lines: the first three end at 64, 129 and 194, the fourth at 259, so the count is
// 3.
int TCustomGrid::VisibleColCount()
{
    const int width = GetClientWidth() - ExtentOfCols(0, FixedCols - 1);
    int count = 0, x = 0;
    for (int c = TopLeft.X; c < ColCount; ++c) {
        x += GetColWidth(c) + GridLineWidth;
        if (x - GridLineWidth > width)
            break;
        ++count;
    }
    return count;
}

int TCustomGrid::VisibleRowCount()
{
    const int height = GetClientHeight() - ExtentOfRows(0, FixedRows - 1);
    int count = 0, y = 0;
    for (int r = TopLeft.Y; r < RowCount; ++r) {
        y += GetRowHeight(r) + GridLineWidth;
        if (y - GridLineWidth > height)
            break;
        ++count;
    }
    return count;
}

// Returns an empty rectangle for a cell out of range, a cell scrolled off before TopLeft, or a
// cell that starts past the client edge. A cell that starts inside but ends outside keeps its full
// size. The rectangle never includes the cell's grid lines.
TRect TCustomGrid::CellRect(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount || ARow >= RowCount)
        return TRect();
    if ((ACol >= FixedCols && ACol < TopLeft.X) || (ARow >= FixedRows && ARow < TopLeft.Y))
        return TRect();
    const int x = ACol < FixedCols ? ExtentOfCols(0, ACol - 1)
                                   : ExtentOfCols(0, FixedCols - 1) + ExtentOfCols(TopLeft.X, ACol - 1);
    const int y = ARow < FixedRows ? ExtentOfRows(0, ARow - 1)
                                   : ExtentOfRows(0, FixedRows - 1) + ExtentOfRows(TopLeft.Y, ARow - 1);
    if (x >= GetClientWidth() || y >= GetClientHeight())
        return TRect();
    return TRect(x, y, x + GetColWidth(ACol), y + GetRowHeight(ARow));
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow)
{
    const TGridCoord cell = MouseCoord(X, Y);
    ACol = cell.X;
    ARow = cell.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y)
{
    auto find = [this](int At, int Count, int Fixed, int First, auto Size) {
        if (At < 0)
            return -1;
        int pos = 0;
        for (int i = 0; i < Count; ++i) {
            if (i == Fixed)
                i = First;
            if (i >= Count)
                break;
            pos += Size(i) + GridLineWidth;
            if (At < pos)
                return i;
        }
        return -1;
    };
    const int col = find(X, ColCount, FixedCols, TopLeft.X, [this](int c) { return GetColWidth(c); });
    const int row = find(Y, RowCount, FixedRows, TopLeft.Y, [this](int r) { return GetRowHeight(r); });
    if (col < 0 || row < 0 || X >= GetClientWidth() || Y >= GetClientHeight())
        return {-1, -1};
    return {col, row};
}

// Every cell may be selected here; derived grids override this to refuse moves.
bool TCustomGrid::SelectCell(int, int)
{
    return true;
}

// Staying on the current cell skips SelectCell and can only shrink the selection to that cell. A
// real move asks SelectCell first, so a refusal leaves everything unchanged.
void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    if (ACol == Current.X && ARow == Current.Y) {
        if (MoveAnchor && !(Anchor == Current)) {
            Anchor = Current;
            InvalidateGrid();
        }
        return;
    }
    if (!SelectCell(ACol, ARow))
        return;
    MoveCurrent(ACol, ARow, MoveAnchor);
}

// The editor is validated and hidden while Current still names its cell, so its text is written to
// the cell it was editing. Without MoveAnchor the anchor stays put only when range select is on.
// Click fires after the repaint is requested, and the editor opens again in the new cell when it
// is always shown.
void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor)
{
    ValidateEditor();
    HideEditor();
    Current = {ACol, ARow};
    if (MoveAnchor || !(Options & goRangeSelect))
        Anchor = Current;
    ScrollInView(ACol, ARow);
    InvalidateGrid();
    Click();
    if ((Options & goAlwaysShowEditor) && (Options & goEditing))
        ShowEditor();
}

// A cell before TopLeft becomes the first one shown. For a cell past the view, TopLeft moves on
// one at a time until the span from it through the cell fits, not counting the last grid line.
// Example: 200 pixels, columns of 64 plus 1, TopLeft 1, target 5: spans of 324 and 259 are too
// wide, 194 fits, so TopLeft becomes 3.
void TCustomGrid::ScrollInView(int ACol, int ARow)
{
    TGridCoord topLeft = TopLeft;
    if (ACol >= FixedCols) {
        if (ACol < topLeft.X)
            topLeft.X = ACol;
        const int width = GetClientWidth() - ExtentOfCols(0, FixedCols - 1);
        while (topLeft.X < ACol && ExtentOfCols(topLeft.X, ACol) - GridLineWidth > width)
            ++topLeft.X;
    }
    if (ARow >= FixedRows) {
        if (ARow < topLeft.Y)
            topLeft.Y = ARow;
        const int height = GetClientHeight() - ExtentOfRows(0, FixedRows - 1);
        while (topLeft.Y < ARow && ExtentOfRows(topLeft.Y, ARow) - GridLineWidth > height)
            ++topLeft.Y;
    }
    if (topLeft == TopLeft)
        return;
    TopLeft = topLeft;
    TopLeftChanged();
}

// Does nothing while the grid is loading or being destroyed; Loaded catches up once loading ends.
// Otherwise every layout change updates the scroll bars, places the editor and repaints.
void TCustomGrid::InvalidateGrid()
{
    if (ComponentState & (csLoading | csDestroying))
        return;
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

void TCustomGrid::UpdateScrollBars()
{
    if (!HandleAllocated() || UpdatingScrollBars)
        return;
    // Showing a bar makes the client smaller, which comes back here.
    UpdatingScrollBars = true;
    const HWND h = WindowHandle();
    // A bar is shown only when it is wanted, there are scrolling cells, and either the view is
    // scrolled or not all of them fit. The range counts scrolling cells only, with position 0 the
    // first cell after the fixed ones. Example: 20 rows, 1 fixed, TopLeft.Y 4 and 10 visible give
    // range 0..18, page 10 and position 3.
    auto update = [&](int Bar, bool Wanted, int Fixed, int Count, int First, int Visible) {
        const bool show = Wanted && Count > Fixed && (First > Fixed || Visible < Count - Fixed);
        ShowScrollBar(h, Bar, show);
        if (!show)
            return;
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        info.nMin = 0;
        info.nMax = Count - Fixed - 1;
        info.nPage = UINT(std::max(Visible, 1));
        info.nPos = First - Fixed;
        SetScrollInfo(h, Bar, &info, 1);
    };
    update(SB_VERT, ScrollBars == ssVertical || ScrollBars == ssBoth, FixedRows, RowCount, TopLeft.Y,
           VisibleRowCount());
    update(SB_HORZ, ScrollBars == ssHorizontal || ScrollBars == ssBoth, FixedCols, ColCount, TopLeft.X,
           VisibleColCount());
    UpdatingScrollBars = false;
}

// Moves TopLeft by a line or a page, to the thumb position (offset by the fixed count), or to
// either end. The target is then clamped to fixed..count-page, or just fixed when everything fits,
// so the last page is never scrolled past. Thumb tracking is ignored without goThumbTracking, and
// unknown codes leave Result untouched.
void TCustomGrid::ScrollMessage(TMessage& Message, bool Vertical)
{
    const int first = Vertical ? TopLeft.Y : TopLeft.X;
    const int fixed = Vertical ? FixedRows : FixedCols;
    const int count = Vertical ? RowCount : ColCount;
    const int page = std::max(Vertical ? VisibleRowCount() : VisibleColCount(), 1);
    int target = first;
    switch (LoWord(Message.WParam)) {
    case SB_LINEUP:
        target = first - 1;
        break;
    case SB_LINEDOWN:
        target = first + 1;
        break;
    case SB_PAGEUP:
        target = first - page;
        break;
    case SB_PAGEDOWN:
        target = first + page;
        break;
    case SB_THUMBTRACK:
        if (!(Options & goThumbTracking))
            return;
        // The thumb position is read from the high word as a signed 16-bit value.
        target = fixed + short(HiWord(Message.WParam));
        break;
    case SB_THUMBPOSITION:
        target = fixed + short(HiWord(Message.WParam));
        break;
    case SB_TOP:
        target = fixed;
        break;
    case SB_BOTTOM:
        target = count - page;
        break;
    default:
        return;
    }
    target = std::clamp(target, fixed, std::max(fixed, count - page));
    if (Vertical)
        SetTopRow(target);
    else
        SetLeftCol(target);
    Message.Result = 0;
}

// Rows and columns are walked as in MouseCoord: the fixed ones first, then from TopLeft, stopping
// past the client edge. A scrolling cell in the selection is painted as selected, unless it is the
// focused current cell and neither goDrawFocusSelected nor goRowSelect is set.
void TCustomGrid::Paint()
{
    TCanvas* canvas = GetCanvas();
    const TRect client = GetClientRect();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color);
    canvas->FillRect(client);
    const TGridRect selection = GetSelection();
    const bool focused = Focused() || EditorShown();
    int y = 0;
    for (int r = 0; r < RowCount && y < client.Bottom; ++r) {
        if (r == FixedRows)
            r = TopLeft.Y;
        if (r >= RowCount)
            break;
        const int height = GetRowHeight(r);
        int x = 0;
        for (int c = 0; c < ColCount && x < client.Right; ++c) {
            if (c == FixedCols)
                c = TopLeft.X;
            if (c >= ColCount)
                break;
            const int width = GetColWidth(c);
            const TRect cell(x, y, x + width, y + height);
            const bool fixed = c < FixedCols || r < FixedRows;
            TGridDrawState state = 0;
            if (fixed) {
                state = gdFixed;
            } else {
                const bool isCurrent = c == Current.X && r == Current.Y;
                if (isCurrent && focused)
                    state |= gdFocused;
                if (c >= selection.Left && c <= selection.Right && r >= selection.Top &&
                    r <= selection.Bottom &&
                    (!isCurrent || (Options & (goDrawFocusSelected | goRowSelect)) || !focused))
                    state |= gdSelected;
            }
            // Font and brush are reset for every cell, because DrawCell and its events may change
            // them. Highlight colours and the fill are used only with DefaultDrawing.
            canvas->Font->Assign(Font);
            canvas->Brush->SetStyle(bsSolid);
            if (DefaultDrawing) {
                if (state & gdSelected) {
                    canvas->Brush->SetColor(clHighlight);
                    canvas->Font->SetColor(clHighlightText);
                } else {
                    canvas->Brush->SetColor(fixed ? FixedColor : Color);
                }
                canvas->FillRect(cell);
            }
            DrawCell(c, r, cell, state);
            // The raised edge of a fixed cell is drawn after DrawCell, so it lies on top of
            // whatever the cell drew.
            if (DefaultDrawing && fixed) {
                TRect edge = cell;
                Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
            }
            if (DefaultDrawing && (state & gdFocused) && !(Options & goRowSelect) && !EditorShown())
                canvas->DrawFocusRect(cell);
            // The lines in the gaps right of and below the cell.
            const bool vertLine = fixed ? (Options & goFixedVertLine) : (Options & goVertLine);
            const bool horzLine = fixed ? (Options & goFixedHorzLine) : (Options & goHorzLine);
            // Fixed lines use the button shadow colour and the others silver. Each line reaches
            // GridLineWidth past the cell, so the square where lines cross is filled too.
            canvas->Brush->SetColor(fixed ? clBtnShadow : clSilver);
            if (GridLineWidth > 0 && vertLine)
                canvas->FillRect(
                    TRect(cell.Right, cell.Top, cell.Right + GridLineWidth, cell.Bottom + GridLineWidth));
            if (GridLineWidth > 0 && horzLine)
                canvas->FillRect(
                    TRect(cell.Left, cell.Bottom, cell.Right + GridLineWidth, cell.Bottom + GridLineWidth));
            x += width + GridLineWidth;
        }
        y += height + GridLineWidth;
    }
}

void TCustomGrid::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // The grid asks for arrows and characters, and for Tab only with goTabs; without it, Tab moves
    // focus between controls.
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | ((Options & goTabs) ? DLGC_WANTTAB : 0);
        return;
    case WM_VSCROLL:
        ScrollMessage(Message, true);
        return;
    case WM_HSCROLL:
        ScrollMessage(Message, false);
        return;
    case WM_MOUSEWHEEL: {
        // As the class library's grid: the wheel moves the current row.
        const int delta = short(HiWord(Message.WParam));
        // A negative delta moves one row down and a positive one moves one row up, whatever the
        // delta's size, clamped to the scrolling rows.
        const int row = std::clamp(Current.Y + (delta < 0 ? 1 : -1), FixedRows, RowCount - 1);
        if (row != Current.Y)
            FocusCell(Current.X, row, true);
        Message.Result = 1;
        return;
    }
    // Paint draws the focus rectangle and the selection differently with and without focus, so
    // focus changes repaint the grid.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    default:
        TCustomControl::Dispatch(Message);
        return;
    }
}

void TCustomGrid::CreateWnd()
{
    TCustomControl::CreateWnd();
    UpdateScrollBars();
}

// The layout work that InvalidateGrid skipped during loading is done once here.
void TCustomGrid::Loaded()
{
    TCustomControl::Loaded();
    InvalidateGrid();
}

void TCustomGrid::Resize()
{
    TCustomControl::Resize();
    UpdateScrollBars();
    PlaceEditor();
}

// Focus is taken only when the editor is closed, so a click does not pull focus away from it.
// Clicks on fixed cells, or outside any cell (giving -1), go no further. Clicking the current cell
// opens the editor; Shift with range select keeps the anchor and extends the selection. Selecting
// lets MouseMove extend the selection while dragging.
void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (CanFocus() && !Focused() && !EditorShown())
        SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < FixedCols || cell.Y < FixedRows)
        return;
    if (cell == Current && (Options & goEditing) && !(Shift & ssShift)) {
        ShowEditor();
        return;
    }
    FocusCell(cell.X, cell.Y, !((Shift & ssShift) && (Options & goRangeSelect)));
    Selecting = (Options & goRangeSelect) != 0;
}

// While dragging with the left button, each new scrolling cell becomes current with the anchor
// kept, so the selection grows from where the drag began.
void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Selecting || !(Shift & ssLeft))
        return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X >= FixedCols && cell.Y >= FixedRows && !(cell == Current) && SelectCell(cell.X, cell.Y))
        MoveCurrent(cell.X, cell.Y, false);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Selecting = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Builds the target cell, clamps it to the scrolling cells and moves there; returns whether the
// key was one of the grid's movement keys. Home and End go to the first or last scrolling column,
// or with Ctrl to the first scrolling row or the last row.
bool TCustomGrid::MoveByKey(WORD Key, TShiftState Shift)
{
    TGridCoord target = Current;
    const bool ctrl = Shift & ssCtrl;
    switch (Key) {
    case VK_UP:
        --target.Y;
        break;
    case VK_DOWN:
        ++target.Y;
        break;
    case VK_LEFT:
        --target.X;
        break;
    case VK_RIGHT:
        ++target.X;
        break;
    case VK_PRIOR:
        target.Y -= std::max(VisibleRowCount(), 1);
        break;
    case VK_NEXT:
        target.Y += std::max(VisibleRowCount(), 1);
        break;
    case VK_HOME:
        (ctrl ? target.Y : target.X) = ctrl ? FixedRows : FixedCols;
        break;
    case VK_END:
        (ctrl ? target.Y : target.X) = ctrl ? RowCount - 1 : ColCount - 1;
        break;
    case VK_TAB:
        if (!(Options & goTabs))
            return false;
        // Along the row, then on to the next (or back to the one before).
        if (Shift & ssShift) {
            if (--target.X < FixedCols) {
                target.X = ColCount - 1;
                --target.Y;
            }
        } else if (++target.X >= ColCount) {
            target.X = FixedCols;
            ++target.Y;
        }
        // Tabbing past the last scrolling cell, or back before the first, is consumed without
        // moving. Example: 5 columns, 1 fixed, on column 4 of the last row: the target becomes
        // column 1 of row RowCount, and the key is swallowed.
        if (target.Y < FixedRows || target.Y >= RowCount)
            return true;
        break;
    default:
        return false;
    }
    target.X = std::clamp(target.X, FixedCols, ColCount - 1);
    target.Y = std::clamp(target.Y, FixedRows, RowCount - 1);
    // Shift extends the selection for movement keys only when range select is on; with Tab it
    // means moving backwards instead.
    const bool extend = (Shift & ssShift) && (Options & goRangeSelect) && Key != VK_TAB;
    FocusCell(target.X, target.Y, !extend);
    return true;
}

// The base runs first; any key it sets to 0 is not handled here.
void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (Key == VK_F2 && (Options & goEditing)) {
        ShowEditor();
        Key = 0;
        return;
    }
    if (MoveByKey(Key, Shift))
        Key = 0;
}

void TCustomGrid::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    if (Key == 0 || !(Options & goEditing))
        return;
    // Enter opens the editor, or closes it and keeps its text; other control characters are left
    // alone.
    if (Key == '\r') {
        if (EditorShown())
            HideEditor();
        else
            ShowEditor();
        Key = 0;
        return;
    }
    if (static_cast<unsigned char>(Key) < 32 || !CanEditShow())
        return;
    // Typing starts the editing, with what was typed in place of the text
    // (as far as the cell's mask takes it).
    ShowEditor();
    if (Editor && EditorShown())
        ::SendMessage(Editor->Handle(), WM_CHAR, WPARAM(static_cast<unsigned char>(Key)), 0);
    Key = 0;
}

bool TCustomGrid::CanEditShow()
{
    return (Options & goEditing) && !(Options & goRowSelect) && Current.X >= FixedCols &&
           Current.Y >= FixedRows && !(ComponentState & (csLoading | csDestroying));
}

TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TCustomGrid::EditorShown() const
{
    return Editor && Editor->GetVisible();
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

// The editor is created on first use and then kept. Its contents are loaded with Loading set so
// Change does not write them back to the cell, and the loaded text is kept for Escape to restore.
void TCustomGrid::ShowEditor()
{
    if (!CanEditShow())
        return;
    if (!Editor) {
        Editor = CreateEditor();
        Editor->SetParent(this);
    }
    if (EditorShown())
        return;
    Editor->Loading = true;
    Editor->UpdateContents();
    EditStartText = Editor->GetTextW();
    Editor->Loading = false;
    Editor->SetVisible(true);
    // The editor is made visible first, because PlaceEditor does nothing while it is hidden.
    PlaceEditor();
    Editor->SelectAll();
    if (Editor->CanFocus())
        Editor->SetFocus();
    Invalidate();
}

// With Cancel, the start text is put back first. The text is written to the current cell after the
// editor is hidden, even if it did not change, and the grid takes focus back only if the editor
// had it.
void TCustomGrid::HideEditor(bool Cancel)
{
    if (!EditorShown())
        return;
    const bool hadFocus = Editor->Focused();
    Editor->Loading = true;
    if (Cancel)
        Editor->SetTextW(EditStartText);
    const AnsiString text = Editor->GetText();
    Editor->Loading = false;
    Editor->SetVisible(false);
    SetEditText(Current.X, Current.Y, text);
    if (hadFocus && CanFocus())
        SetFocus();
    Invalidate();
}

void TCustomGrid::ValidateEditor()
{
    if (EditorShown())
        Editor->ValidateEdit();
}

// The editor takes the cell's rectangle without its grid lines; for a scrolled-off cell that
// rectangle is empty.
void TCustomGrid::PlaceEditor()
{
    if (!EditorShown())
        return;
    const TRect r = CellRect(Current.X, Current.Y);
    Editor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// The base grid holds no data: its edit text and mask are empty, and writing edit text does
// nothing; the draw and string grids supply them.
AnsiString TCustomGrid::GetEditText(int, int)
{
    return AnsiString();
}

void TCustomGrid::SetEditText(int, int, const AnsiString&) {}

AnsiString TCustomGrid::GetEditMask(int, int)
{
    return AnsiString();
}

// ---------------------------------------------------------- TCustomDrawGrid

bool TCustomDrawGrid::SelectCell(int ACol, int ARow)
{
    return AskAllowed(OnSelectCell, this, ACol, ARow);
}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

AnsiString TCustomDrawGrid::GetEditText(int ACol, int ARow)
{
    AnsiString value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

AnsiString TCustomDrawGrid::GetEditMask(int ACol, int ARow)
{
    AnsiString value;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const AnsiString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

// ------------------------------------------------------- TStringGridStrings

TStringGridStrings::TStringGridStrings(TStringGrid* Grid, int Index) : Grid(Grid), Index(Index) {}

TGridCoord TStringGridStrings::CellOf(int I) const
{
    if (I < 0 || I >= GetCount())
        IndexOutOfRange();
    return Index >= 0 ? TGridCoord{I, Index} : TGridCoord{-Index - 1, I};
}

int TStringGridStrings::GetCount() const
{
    return Index >= 0 ? Grid->GetColCount() : Grid->GetRowCount();
}

AnsiString TStringGridStrings::Get(int I) const
{
    const TGridCoord cell = CellOf(I);
    return Grid->GetCells(cell.X, cell.Y);
}

TObject* TStringGridStrings::GetObject(int I) const
{
    const TGridCoord cell = CellOf(I);
    return Grid->GetObjects(cell.X, cell.Y);
}

void TStringGridStrings::Put(int I, const AnsiString& S)
{
    const TGridCoord cell = CellOf(I);
    Grid->SetCells(cell.X, cell.Y, S);
}

void TStringGridStrings::PutObject(int I, TObject* AObject)
{
    const TGridCoord cell = CellOf(I);
    Grid->SetObjects(cell.X, cell.Y, AObject);
}

// Instead of growing the line, fills its first empty cell and returns that cell's index, or -1
// when no cell is empty.
int TStringGridStrings::Add(const AnsiString& S)
{
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i).empty()) {
            // An empty text takes its cell too (a blank marks it).
            Put(i, S.empty() ? AnsiString(" ") : S);
            return i;
        }
    return -1;
}

// Clearing both text and object lets SetObjects drop each cell's entry from the map.
void TStringGridStrings::Clear()
{
    for (int i = 0; i < GetCount(); ++i) {
        Put(i, AnsiString());
        PutObject(i, nullptr);
    }
}

// A line's length is always the grid's column or row count, so the list cannot change it.
void TStringGridStrings::Delete(int)
{
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TStringGridStrings::Insert(int, const AnsiString&)
{
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

// -------------------------------------------------------------- TStringGrid

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}

TStringGrid::~TStringGrid() = default;

// Only negative indexes throw; a cell past the counts reads as empty.
AnsiString TStringGrid::GetCells(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0)
        IndexOutOfRange();
    const auto it = Data.find({ACol, ARow});
    return it == Data.end() ? AnsiString() : it->second.Text;
}

// Data's operator[] creates the entry, which is erased again once it has no text and no object, so
// the map holds only cells that have content. Only the cell's own rectangle is repainted, and only
// when it is on screen.
void TStringGrid::SetCells(int ACol, int ARow, const AnsiString& Value)
{
    if (ACol < 0 || ARow < 0)
        IndexOutOfRange();
    TCell& cell = Data[{ACol, ARow}];
    if (cell.Text == Value)
        return;
    cell.Text = Value;
    if (Value.empty() && !cell.Object)
        Data.erase({ACol, ARow});
    const TRect r = CellRect(ACol, ARow);
    if (HandleAllocated() && r.Width() > 0)
        InvalidateRect(WindowHandle(), &r, 0);
}

TObject* TStringGrid::GetObjects(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0)
        IndexOutOfRange();
    const auto it = Data.find({ACol, ARow});
    return it == Data.end() ? nullptr : it->second.Object;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value)
{
    if (ACol < 0 || ARow < 0)
        IndexOutOfRange();
    TCell& cell = Data[{ACol, ARow}];
    cell.Object = Value;
    if (cell.Text.empty() && !Value)
        Data.erase({ACol, ARow});
}

// Each list is created on first use and owned by Lines, so the same pointer comes back every time.
// Column lists use the negative keys from -1 down, so they never clash with row keys, which start
// at 0.
TStrings* TStringGrid::Cols(int Index)
{
    if (Index < 0)
        IndexOutOfRange();
    std::unique_ptr<TStringGridStrings>& list = Lines[-Index - 1];
    if (!list)
        list = std::make_unique<TStringGridStrings>(this, -Index - 1);
    return list.get();
}

TStrings* TStringGrid::Rows(int Index)
{
    if (Index < 0)
        IndexOutOfRange();
    std::unique_ptr<TStringGridStrings>& list = Lines[Index];
    if (!list)
        list = std::make_unique<TStringGridStrings>(this, Index);
    return list.get();
}

// The cell's text is the starting value, which OnGetEditText may replace.
AnsiString TStringGrid::GetEditText(int ACol, int ARow)
{
    AnsiString value = GetCells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

// The text is stored before OnSetEditText runs, so the handler sees the cell already updated.
void TStringGrid::SetEditText(int ACol, int ARow, const AnsiString& Value)
{
    SetCells(ACol, ARow, Value);
    TCustomDrawGrid::SetEditText(ACol, ARow, Value);
}

// With DefaultDrawing, the text is drawn in the cell's rectangle, 2 pixels in from its top left,
// before OnDrawCell runs, so the handler can draw over it.
void TStringGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State)
{
    if (DefaultDrawing) {
        TCanvas* canvas = GetCanvas();
        canvas->Brush->SetStyle(bsClear);
        canvas->TextRectW(Rect, Rect.Left + 2, Rect.Top + 2, CellText(ACol, ARow));
        canvas->Brush->SetStyle(bsSolid);
    }
    TCustomDrawGrid::DrawCell(ACol, ARow, Rect, State);
}

WideString TStringGrid::CellText(int ACol, int ARow)
{
    return AnsiToWide(GetCells(ACol, ARow));
}
