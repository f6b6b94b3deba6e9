#pragma once
// Grids: TDrawGrid, whose cells the program draws (OnDrawCell), and
// TStringGrid, which keeps a text (and an object) per cell. Both are painted
// controls: fixed rows and columns at the top and left stay while the rest
// scrolls; one cell is the current one (Col, Row), which the user moves by
// mouse and keys and the program by Col and Row, each move asked of
// OnSelectCell and followed by OnClick. With goEditing the current cell is
// edited in place on a one-line edit (F2, Enter or typing); what is typed
// goes to the cell as it is typed, and Escape brings the old text back. The
// edit takes the cell's edit mask (GetEditMask, OnGetEditMask): it then
// accepts only what the mask allows, and the current cell moves on only
// when the mask is kept (else EDBEditError, the editor staying).
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/stdctrls/MaskEdit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

VARNIMO_EXCEPTION(EInvalidGridOperation, Exception)

class TCustomGrid;

// The rectangle of cells from (Left, Top) to (Right, Bottom), both included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

// The edit a grid shows over its current cell.
class TInplaceEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomGrid* Grid);

    TCustomGrid* Grid() const { return OwnerGrid; }
    // Takes the current cell's mask, text and limit from the grid.
    virtual void UpdateContents();

protected:
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Change() override;

private:
    friend class TCustomGrid;
    TCustomGrid* OwnerGrid;
    // The text is being put in by the grid, not typed.
    bool Loading = false;
};

class TCustomGrid : public TCustomControl {
    Q_OBJECT
public:
    enum TGridOption : unsigned {
        goFixedVertLine = 1u << 0,
        goFixedHorzLine = 1u << 1,
        goVertLine = 1u << 2,
        goHorzLine = 1u << 3,
        goRangeSelect = 1u << 4,
        goDrawFocusSelected = 1u << 5,
        goRowSizing = 1u << 6,
        goColSizing = 1u << 7,
        goRowMoving = 1u << 8,
        goColMoving = 1u << 9,
        goEditing = 1u << 10,
        goTabs = 1u << 11,
        goRowSelect = 1u << 12,
        goAlwaysShowEditor = 1u << 13,
        goThumbTracking = 1u << 14
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    Q_FLAG(TGridOptions)

private:
    Q_PROPERTY(int ColCount READ GetColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ GetRowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ GetFixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ GetFixedRows WRITE SetFixedRows)
    Q_PROPERTY(int DefaultColWidth READ GetDefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ GetDefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int GridLineWidth READ GetGridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(TGridOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(int FixedColor READ GetFixedColor WRITE SetFixedColor)
    Q_PROPERTY(GuiTypes::TScrollStyle ScrollBars READ GetScrollBars WRITE SetScrollBars)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool DefaultDrawing MEMBER DefaultDrawing)

public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    int GetColCount() const { return ColCount; }
    void SetColCount(int Value);
    int GetRowCount() const { return RowCount; }
    void SetRowCount(int Value);
    int GetFixedCols() const { return FixedCols; }
    // Raises EInvalidGridOperation unless below ColCount.
    void SetFixedCols(int Value);
    int GetFixedRows() const { return FixedRows; }
    void SetFixedRows(int Value);
    int GetDefaultColWidth() const { return DefaultColWidth; }
    // Every column takes it (their own widths are dropped).
    void SetDefaultColWidth(int Value);
    int GetDefaultRowHeight() const { return DefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GetGridLineWidth() const { return GridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions GetOptions() const { return Options; }
    void SetOptions(TGridOptions Value);
    TColor GetFixedColor() const { return FixedColor; }
    void SetFixedColor(TColor Value);
    TScrollStyle GetScrollBars() const { return ScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool DefaultDrawing = true;

    int GetColWidth(int Index) const;
    void SetColWidth(int Index, int Value);
    int GetRowHeight(int Index) const;
    void SetRowHeight(int Index, int Value);

    // The current cell. Setting it asks OnSelectCell (a refusal leaves it);
    // a fixed or missing cell raises EInvalidGridOperation.
    int GetCol() const { return Current.X; }
    void SetCol(int Value);
    int GetRow() const { return Current.Y; }
    void SetRow(int Value);
    // The first scrolling column and row shown.
    int GetLeftCol() const { return TopLeft.X; }
    void SetLeftCol(int Value);
    int GetTopRow() const { return TopLeft.Y; }
    void SetTopRow(int Value);
    TGridRect GetSelection() const;
    void SetSelection(const TGridRect& Value);
    // Scrolling columns and rows that fit whole.
    int VisibleColCount();
    int VisibleRowCount();

    // A cell's client rectangle (empty while it is not shown).
    TRect CellRect(int ACol, int ARow);
    // The cell at a client point (-1, -1 for none).
    void MouseToCell(int X, int Y, int& ACol, int& ARow);
    TGridCoord MouseCoord(int X, int Y);

    bool GetEditorMode() const { return EditorShown(); }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() const { return Editor; }

    // The text the editor starts with and takes back (string grid: the
    // cell's).
    virtual AnsiString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const AnsiString& Value);
    // The most characters the editor takes (0: no limit).
    virtual int GetEditLimit() { return 0; }
    // The edit mask of a cell (none by default).
    virtual AnsiString GetEditMask(int ACol, int ARow);

    TNotifyEvent OnTopLeftChanged;

    void Loaded() override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void CreateWnd() override;
    void Resize() override;
    // Whether the cell may become the current one (OnSelectCell).
    virtual bool SelectCell(int ACol, int ARow);
    virtual void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) = 0;
    virtual bool CanEditShow();
    virtual TInplaceEdit* CreateEditor();
    virtual void TopLeftChanged();
    // Moves the current cell there (asking SelectCell); MoveAnchor: the
    // selection shrinks to it, else it reaches from its anchor.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void ShowEditor();
    // Takes the editor's text (unless Cancel) and hides it.
    void HideEditor(bool Cancel = false);
    // Raises EDBEditError when the editor's text breaks its mask.
    void ValidateEditor();
    void InvalidateGrid();

private:
    friend class TInplaceEdit;
    bool EditorShown() const;
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor);
    void ScrollInView(int ACol, int ARow);
    void UpdateScrollBars();
    void ScrollMessage(TMessage& Message, bool Vertical);
    void PlaceEditor();
    // What a key press does to the current cell: the keys of the grid and
    // of its editor alike.
    bool MoveByKey(WORD Key, TShiftState Shift);
    int ExtentOfCols(int First, int Last) const;
    int ExtentOfRows(int First, int Last) const;
    void CheckCell(int ACol, int ARow) const;
    void SetCount(int Value, int& Count, int& Fixed, std::map<int, int>& Sizes, int TGridCoord::*Axis);
    // The current cell, its anchor and the top left cell stay in First..Count-1
    // along the axis.
    void KeepCellsIn(int First, int Count, int TGridCoord::*Axis);
    // The current cell, the anchor and the top left cell at `First` of the axis.
    void StartAfterFixed(int First, int TGridCoord::*Axis);

    int ColCount = 5;
    int RowCount = 5;
    int FixedCols = 1;
    int FixedRows = 1;
    int DefaultColWidth = 64;
    int DefaultRowHeight = 24;
    int GridLineWidth = 1;
    TGridOptions Options =
        TGridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor FixedColor = clBtnFace;
    TScrollStyle ScrollBars = ssBoth;
    TBorderStyle BorderStyle = bsSingle;
    std::map<int, int> ColWidths;
    std::map<int, int> RowHeights;
    TGridCoord Current{1, 1};
    TGridCoord Anchor{1, 1};
    TGridCoord TopLeft{1, 1};
    TInplaceEdit* Editor = nullptr;
    // The cell's text when editing began (Escape brings it back).
    WideString EditStartText;
    // The user drags a range of cells.
    bool Selecting = false;
    bool UpdatingScrollBars = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomGrid::TGridOptions)
using TGridOption = TCustomGrid::TGridOption;
using TGridOptions = TCustomGrid::TGridOptions;

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, AnsiString& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const AnsiString& Value)>;

class TCustomDrawGrid : public TCustomGrid {
    Q_OBJECT
public:
    explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

    AnsiString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override;
    // OnGetEditMask's answer (it starts empty).
    AnsiString GetEditMask(int ACol, int ARow) override;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

protected:
    bool SelectCell(int ACol, int ARow) override;
    void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) override;
};

class TDrawGrid : public TCustomDrawGrid {
    Q_OBJECT
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

class TStringGrid;

// A row or column of a string grid as a list of texts (with objects).
class TStringGridStrings : public TStrings {
    Q_OBJECT
public:
    // Index >= 0: row Index; below 0: column -Index-1.
    TStringGridStrings(TStringGrid* Grid, int Index);

    AnsiString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    void PutObject(int Index, TObject* AObject) override;
    // Fills the first empty cell (an empty text with a blank); -1 when
    // there is none.
    int Add(const AnsiString& S) override;
    void Clear() override;
    // A grid's rows and columns keep their size: these raise
    // EInvalidGridOperation.
    void Delete(int Index) override;
    void Insert(int Index, const AnsiString& S) override;

private:
    TGridCoord CellOf(int Index) const;
    TStringGrid* Grid;
    int Index;
};

class TStringGrid : public TCustomDrawGrid {
    Q_OBJECT
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    // Cells outside the grid's counts keep their texts for when it grows;
    // negative indexes raise EInvalidGridOperation.
    AnsiString GetCells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const AnsiString& Value);
    TObject* GetObjects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);
    TStrings* Cols(int Index);
    TStrings* Rows(int Index);
    void SetCols(int Index, TStrings* Value) { Cols(Index)->Assign(Value); }
    void SetRows(int Index, TStrings* Value) { Rows(Index)->Assign(Value); }

    AnsiString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override;

protected:
    void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) override;
    // The text a cell is drawn with (a text-provider hook: the Unicode layer
    // gives its wide cell here); the default is the 8-bit cell through the
    // code page.
    virtual WideString CellText(int ACol, int ARow);

private:
    struct TCell {
        AnsiString Text;
        TObject* Object = nullptr;
    };
    std::map<std::pair<int, int>, TCell> Data;
    std::map<int, std::unique_ptr<TStringGridStrings>> Lines;
};
