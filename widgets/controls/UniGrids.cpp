/*
 * The in-place editor fills itself from the grid's current cell: the cell's edit mask, its wide
 * edit text and the grid's length limit. The grid base sends typed characters that the code page
 * cannot hold to that editor as wide WM_CHAR messages. While the grid base writes 8-bit edit text
 * itself, it sets SettingWideEditText so that its SetEditText override passes the text to the
 * class library instead of turning it back into a wide SetEditTextW call. The string grid keeps
 * every cell as UTF-8 in the class library's 8-bit cells, and its row and column views convert
 * each item on the way in and out.
 */
#include "widgets/controls/UniGrids.h"

#include "platform/rtl/Conversions.h"
#include "widgets/core/WideConversions.h"

// ---------------------------------------------------------- TUniInplaceEdit

void TUniInplaceEdit::UpdateContents()
{
    TCustomGrid* grid = Grid();
    const int col = grid->GetCol(), row = grid->GetRow();
    SetEditMask(grid->GetEditMask(col, row));
    // A grid that gives wide edit text is asked for it whole; any other grid's 8-bit text is
    // widened through the code page.
    if (auto* wide = dynamic_cast<IUniGridEditText*>(grid))
        SetTextW(wide->GetEditTextW(col, row));
    else
        SetTextW(AnsiToWide(grid->GetEditText(col, row)));
    SetMaxLength(grid->GetEditLimit());
}

// ------------------------------------------------------------- TUniGridBase

template <class Base>
void TUniGridBase<Base>::SetEightBitEditText(int ACol, int ARow, const WideString& Value)
{
    SettingWideEditText = true;
    // The flag is cleared on both paths, so an exception from the class library cannot leave later
    // SetEditText calls stuck on the 8-bit pass-through.
    try {
        Base::SetEditText(ACol, ARow, WideStringToUTF8(Value));
    } catch (...) {
        SettingWideEditText = false;
        throw;
    }
    SettingWideEditText = false;
}

template <class Base> void TUniGridBase<Base>::Dispatch(TMessage& Message)
{
    // A character beyond the code page starts the editing whole; the others
    // go the class library's way.
    if (Message.Msg == WM_CHAR && (this->GetOptions() & TCustomGrid::goEditing)) {
        const WideChar ch = GetWideCharFromWMCharMsg(Message);
        // A character comes back unchanged from the code page only when the code page holds it;
        // one that comes back different is typed into the editor wide. Codes below 32, such as
        // backspace (8) and enter (13), are left to the class library.
        if (ch >= 32 && AnsiToWide(WideToAnsi(WideString(1, ch))) != WideString(1, ch)) {
            this->ShowEditor();
            TInplaceEdit* editor = this->InplaceEditor();
            if (editor && editor->GetVisible())
                SendMessageW(editor->Handle(), WM_CHAR, WPARAM(ch), 0);
            Message.Result = 0;
            return;
        }
    }
    TUniWinWide<Base>::Dispatch(Message);
}

// Both grids use these members, whose definitions are here, so both instantiations are made in
// this file.
template class TUniGridBase<TCustomDrawGrid>;
template class TUniGridBase<TStringGrid>;

// ------------------------------------------------------- TUniCustomDrawGrid

WideString TUniCustomDrawGrid::GetEditTextW(int ACol, int ARow)
{
    WideString value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TUniCustomDrawGrid::SetEditTextW(int ACol, int ARow, const WideString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

// ---------------------------------------------------- TUniStringGridStrings

TUniStringGridStrings::TUniStringGridStrings(TUniStringGrid* AGrid, bool AIsColumn, int AIndex)
    : Grid(AGrid), IsColumn(AIsColumn), Index(AIndex)
{
}

TStrings* TUniStringGridStrings::GridStrings() const
{
    // The TStringGrid versions are named so that the 8-bit lists are reached, not the grid's wide
    // Cols and Rows, which return these views.
    return IsColumn ? Grid->TStringGrid::Cols(Index) : Grid->TStringGrid::Rows(Index);
}

WideString TUniStringGridStrings::Get(int I) const
{
    return UTF8ToWideString(GridStrings()->Get(I));
}

int TUniStringGridStrings::GetCount() const
{
    return GridStrings()->Count();
}

TObject* TUniStringGridStrings::GetObject(int I) const
{
    return GridStrings()->GetObject(I);
}

void TUniStringGridStrings::Put(int I, const WideString& S)
{
    GridStrings()->Put(I, WideStringToUTF8(S));
}

void TUniStringGridStrings::PutObject(int I, TObject* AObject)
{
    GridStrings()->PutObject(I, AObject);
}

int TUniStringGridStrings::Add(const WideString& S)
{
    return GridStrings()->Add(WideStringToUTF8(S));
}

void TUniStringGridStrings::Insert(int I, const WideString& S)
{
    GridStrings()->Insert(I, WideStringToUTF8(S));
}

void TUniStringGridStrings::Clear()
{
    GridStrings()->Clear();
}

void TUniStringGridStrings::Delete(int I)
{
    GridStrings()->Delete(I);
}

void TUniStringGridStrings::SetUpdateState(bool Updating)
{
    if (Updating)
        GridStrings()->BeginUpdate();
    else
        GridStrings()->EndUpdate();
}

void TUniStringGridStrings::Assign(TPersistent* Source)
{
    // An ANSI source is widened through the code page, and every item is re-encoded as UTF-8 with
    // its object. The whole list then goes to the grid in one Assign; any other source is passed
    // on unchanged.
    auto* ansi = dynamic_cast<TStrings*>(Source);
    auto* wide = dynamic_cast<TWideStrings*>(Source);
    if (!ansi && !wide) {
        GridStrings()->Assign(Source);
        return;
    }
    TStringList utf8;
    const int count = ansi ? ansi->Count() : wide->GetCount();
    for (int i = 0; i < count; ++i) {
        const WideString text = ansi ? AnsiToWide(ansi->Get(i)) : wide->Get(i);
        utf8.AddObject(WideStringToUTF8(text), ansi ? ansi->GetObject(i) : wide->GetObject(i));
    }
    GridStrings()->Assign(&utf8);
}

// ----------------------------------------------------------- TUniStringGrid

TUniStringGrid::TUniStringGrid(TComponent* AOwner) : TUniGridBase<TStringGrid>(AOwner) {}

TUniStringGrid::~TUniStringGrid() = default;

WideString TUniStringGrid::GetCells(int ACol, int ARow) const
{
    return UTF8ToWideString(TStringGrid::GetCells(ACol, ARow));
}

void TUniStringGrid::SetCells(int ACol, int ARow, const WideString& Value)
{
    const AnsiString utf8 = WideStringToUTF8(Value);
    // Comparing the UTF-8 forms first leaves an unchanged cell untouched.
    if (TStringGrid::GetCells(ACol, ARow) != utf8)
        TStringGrid::SetCells(ACol, ARow, utf8);
}

TUniStringGridStrings* TUniStringGrid::FindGridStrings(bool IsColumn, int Index)
{
    if (Index < 0)
        throw EInvalidGridOperation("Grid index out of range");
    // Views are kept per index in the grid's maps, so Cols(2) returns the same object each time
    // and the grid owns it; only negative indices are refused here.
    std::unique_ptr<TUniStringGridStrings>& strings = (IsColumn ? ColumnStrings : RowStrings)[Index];
    if (!strings)
        strings = std::make_unique<TUniStringGridStrings>(this, IsColumn, Index);
    return strings.get();
}

WideString TUniStringGrid::GetEditTextW(int ACol, int ARow)
{
    // The cell's text comes first, and a handler may replace it.
    WideString value = GetCells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TUniStringGrid::SetEditTextW(int ACol, int ARow, const WideString& Value)
{
    // The cell holds Value before the handler runs, so the handler reads the new text from the
    // grid.
    SetEightBitEditText(ACol, ARow, Value);
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}
