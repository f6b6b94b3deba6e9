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

class QListWidget;

// Messages.
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_SELITEMRANGEEX = 0x0183;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_SETCOUNT = 0x01A7;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
// Notifications.
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;
// Styles.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NODATA = 0x2000;
constexpr DWORD LBS_NOSEL = 0x4000;

// Registers "LISTBOX" once (controls call it before making their window).
void RegisterListBoxClass();

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, AnsiString& Data)>;

class TCustomListBox;

// The items of a list box (LB_ messages); a virtual list's come from OnData.
class TListBoxStrings : public TWindowListStrings {
    Q_OBJECT
public:
    explicit TListBoxStrings(TCustomListBox* ListBox);

    AnsiString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Put(int Index, const AnsiString& S) override;
    int Add(const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const AnsiString& S) const override;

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
    void Dispatch(TMessage& Message) override;
    // Draws one item: OnDrawItem, else its text.
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    bool DrawsFocusRect() const override { return true; }
    void CNCommand(TMessage& Message);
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
