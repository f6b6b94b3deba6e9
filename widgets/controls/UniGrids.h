#pragma once
// The grids with wide text: the string grid keeps each cell's wide text in
// the class library's 8-bit cell as UTF-8 (a cell written through the
// 8-bit Cells is read back as UTF-8), draws it wide, and offers wide row
// and column lists; both grids edit with a wide in-place editor (masked by
// the cell's edit mask, OnGetEditMask) and raise wide edit-text events
// with the editor's whole wide text.
#include "platform/gui/comctrls/StringGrid.h"
#include "widgets/controls/UniMask.h"
#include "widgets/core/WideStrings.h"

#include <map>
#include <memory>

using TUniGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, WideString& Value)>;
using TUniSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const WideString& Value)>;

// A grid whose edit text is wide.
class IUniGridEditText {
public:
    virtual ~IUniGridEditText() = default;
    virtual WideString GetEditTextW(int ACol, int ARow) = 0;
    virtual void SetEditTextW(int ACol, int ARow, const WideString& Value) = 0;
};

// The wide in-place editor of both grids.
class TUniInplaceEdit : public TUniMaskWide<TInplaceEdit> {
    Q_OBJECT
public:
    explicit TUniInplaceEdit(TCustomGrid* AGrid) : TUniMaskWide<TInplaceEdit>(AGrid) {}
    WideString GetText() { return GetTextW(); }
    void SetText(const WideString& Value) { SetTextW(Value); }
    // The cell's mask, its wide edit text and the grid's limit.
    void UpdateContents() override;
};

// What both grids do alike: the class library's 8-bit edit text, which it
// hands on while the user edits, becomes the in-place editor's wide text
// for the wide SetEditTextW; the wide editor; wide typing.
template <class Base> class TUniGridBase : public TUniWinWide<Base>, public IUniGridEditText {
public:
    using TUniWinWide<Base>::TUniWinWide;

    void SetEditText(int ACol, int ARow, const AnsiString& Value) override
    {
        if (SettingWideEditText)
            Base::SetEditText(ACol, ARow, Value);
        else
            InternalSetEditText(ACol, ARow, Value);
    }

protected:
    // The wide text the 8-bit one stands for: the editor's while there is
    // one, else the 8-bit text widened.
    void InternalSetEditText(int ACol, int ARow, const AnsiString& AnsiValue)
    {
        if (auto* editor = dynamic_cast<TUniInplaceEdit*>(this->InplaceEditor()))
            SetEditTextW(ACol, ARow, editor->GetText());
        else
            SetEditTextW(ACol, ARow, AnsiToWide(AnsiValue));
    }
    // Passes the UTF-8 form of Value to the class library's edit text.
    void SetEightBitEditText(int ACol, int ARow, const WideString& Value);
    TInplaceEdit* CreateEditor() override { return new TUniInplaceEdit(this); }
    void Dispatch(TMessage& Message) override;

    bool SettingWideEditText = false;
};

class TUniCustomDrawGrid : public TUniGridBase<TCustomDrawGrid> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomDrawGrid(TComponent* AOwner) : TUniGridBase<TCustomDrawGrid>(AOwner) {}
    // Empty unless the wide OnGetEditText gives it.
    WideString GetEditTextW(int ACol, int ARow) override;
    // Raises the wide OnSetEditText.
    void SetEditTextW(int ACol, int ARow, const WideString& Value) override;

    TUniGetEditEvent OnGetEditText;
    TUniSetEditEvent OnSetEditText;
};

class TUniDrawGrid : public TUniCustomDrawGrid {
    Q_OBJECT
public:
    explicit TUniDrawGrid(TComponent* AOwner) : TUniCustomDrawGrid(AOwner) {}
};

class TUniStringGrid;

// A row or a column of a wide string grid.
class TUniStringGridStrings : public TUniStrings {
    Q_OBJECT
public:
    TUniStringGridStrings(TUniStringGrid* AGrid, bool AIsColumn, int AIndex);

    WideString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const WideString& S) override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const WideString& S) override;
    void Insert(int Index, const WideString& S) override;
    void Clear() override;
    void Delete(int Index) override;
    // Items (with objects) go to the grid in one step.
    void Assign(TPersistent* Source) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    // The grid's 8-bit list, taken fresh each time.
    TStrings* GridStrings() const;
    TUniStringGrid* Grid;
    bool IsColumn;
    int Index;
};

class TUniStringGrid : public TUniGridBase<TStringGrid> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniStringGrid(TComponent* AOwner);
    ~TUniStringGrid() override;

    // The wide text of a cell; writing an equal text changes nothing.
    WideString GetCells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const WideString& Value);
    // The wide views of a column and a row, made on first use and kept.
    TUniStrings* Cols(int Index) { return FindGridStrings(true, Index); }
    TUniStrings* Rows(int Index) { return FindGridStrings(false, Index); }
    void SetCols(int Index, TUniStrings* Value) { Cols(Index)->Assign(Value); }
    void SetRows(int Index, TUniStrings* Value) { Rows(Index)->Assign(Value); }

    // The cell, then the wide OnGetEditText.
    WideString GetEditTextW(int ACol, int ARow) override;
    // Stores Value in the cell, then raises the wide OnSetEditText.
    void SetEditTextW(int ACol, int ARow, const WideString& Value) override;

    TUniGetEditEvent OnGetEditText;
    TUniSetEditEvent OnSetEditText;

protected:
    WideString CellText(int ACol, int ARow) override { return GetCells(ACol, ARow); }

private:
    TUniStringGridStrings* FindGridStrings(bool IsColumn, int Index);
    std::map<int, std::unique_ptr<TUniStringGridStrings>> ColumnStrings;
    std::map<int, std::unique_ptr<TUniStringGridStrings>> RowStrings;
};
