#pragma once
// The system's "LISTBOX" window (a Qt list view answering the LB_ messages
// and telling its parent about selections with LBN_ notifications) and the
// class library's list box on it: 8-bit Items with objects, single and
// multiple selection, sorted lists, owner-drawn items (OnDrawItem on the
// list box's Canvas, OnMeasureItem for items of their own height) and
// virtual lists whose texts come from OnData. Items, selection and top row
// survive a re-creation of the window.
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/ListControl.h"
#include "platform/gui/controls/WindowListStrings.h"
#include "platform/gui/windows/ListMessages.h"

class QListWidget;

// Registers "LISTBOX" once (controls call it before making their window).
void RegisterListBoxClass();

using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, AnsiString& Data)>;

class TCustomListBox;

// The items of a list box (LB_ messages); a virtual list's come from OnData.
class TListBoxStrings : public TWindowListStrings {
    Q_OBJECT
public:
    explicit TListBoxStrings(TCustomListBox* ListBox);

protected:
    bool Virtual() const override;
    int VirtualCount() const override;
    AnsiString VirtualItem(int Index) const override;

private:
    TCustomListBox* ListBox;
};

class TCustomListBox : public TCustomListControl {
    Q_OBJECT
public:
    enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
    Q_ENUM(TListBoxStyle)

private:
    Q_PROPERTY(TStrings* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ GetItemIndex WRITE SetItemIndex)
    Q_PROPERTY(bool MultiSelect READ GetMultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool ExtendedSelect READ GetExtendedSelect WRITE SetExtendedSelect)
    Q_PROPERTY(bool Sorted READ GetSorted WRITE SetSorted)
    Q_PROPERTY(TListBoxStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(int ItemHeight READ GetItemHeight WRITE SetItemHeight)
    Q_PROPERTY(bool IntegralHeight READ GetIntegralHeight WRITE SetIntegralHeight)
    Q_PROPERTY(int Columns READ GetColumns WRITE SetColumns)
    Q_PROPERTY(int TabWidth READ GetTabWidth WRITE SetTabWidth)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int Count READ GetCount WRITE SetCount STORED false)
    Q_PROPERTY(bool AutoComplete MEMBER AutoComplete)

public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* GetItems() const { return Items; }
    void SetItems(TStrings* Value);
    // With MultiSelect the item with the focus rectangle.
    int GetItemIndex() override;
    void SetItemIndex(int Value) override;
    bool GetMultiSelect() const { return MultiSelect; }
    void SetMultiSelect(bool Value);
    bool GetExtendedSelect() const { return ExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool GetSorted() const { return Sorted; }
    bool IsSorted() const override { return Sorted; }
    void SetSorted(bool Value);
    TListBoxStyle GetStyle() const { return Style; }
    void SetStyle(TListBoxStyle Value);
    int GetItemHeight();
    void SetItemHeight(int Value);
    bool GetIntegralHeight() const { return IntegralHeight; }
    void SetIntegralHeight(bool Value);
    int GetColumns() const { return Columns; }
    void SetColumns(int Value);
    int GetTabWidth() const { return TabWidth; }
    void SetTabWidth(int Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // The number of items (virtual lists: set by the program).
    int GetCount();
    void SetCount(int Value);

    bool Selected(int Index);
    void SetSelected(int Index, bool Value);
    int SelCount();
    int GetTopIndex();
    void SetTopIndex(int Value);
    void Clear() override;
    void ClearSelection();
    void DeleteSelected();
    void SelectAll();
    // The item at a client point; with Existing, -1 below the last item,
    // else the count.
    int ItemAtPos(const TPoint& Pos, bool Existing);
    TRect ItemRect(int Index);
    void AddItem(const AnsiString& Item, TObject* AObject) override;
    // Adds the selected items (with their objects) to another list box.
    virtual void CopySelection(TCustomListBox* Destination);

    TLBGetDataEvent OnData;

    // The text of a virtual list's item (OnData).
    virtual AnsiString DoGetData(int Index);
    WideString ItemText(int Index) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Draws one item: OnDrawItem, else its text.
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    bool DrawsFocusRect() const override { return true; }
    void CNCommand(TMessage& Message) override;
    bool IsVirtual() const { return Style == lbVirtual || Style == lbVirtualOwnerDraw; }
    // The window's Qt view (nullptr while there is none).
    QListWidget* ListWidget() const;

    TListBoxStrings* Items;
    // The selection and top row while the window does not exist.
    int SaveItemIndex = -1;
    int SaveTopIndex = 0;

private:
    friend class TListBoxStrings;
    bool MultiSelect = false;
    bool ExtendedSelect = true;
    bool Sorted = false;
    TListBoxStyle Style = lbStandard;
    bool IntegralHeight = false;
    int Columns = 0;
    int TabWidth = 0;
    TBorderStyle BorderStyle = bsSingle;
    int VirtualCount = 0;
    bool AutoComplete = true;
};

using TListBoxStyle = TCustomListBox::TListBoxStyle;
inline constexpr TListBoxStyle lbStandard = TCustomListBox::lbStandard,
                               lbOwnerDrawFixed = TCustomListBox::lbOwnerDrawFixed,
                               lbOwnerDrawVariable = TCustomListBox::lbOwnerDrawVariable,
                               lbVirtual = TCustomListBox::lbVirtual,
                               lbVirtualOwnerDraw = TCustomListBox::lbVirtualOwnerDraw;

class TListBox : public TCustomListBox {
    Q_OBJECT
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};
