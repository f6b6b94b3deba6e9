#pragma once
// The items of a list box or combo box as a TStrings: while the control's
// window exists they live in the window and every call is one of its
// messages (LB_ or CB_); before the window is made, and while it is made
// anew, the items (with their objects) are kept here and handed to the
// next window. A virtual list (a list box whose texts the program gives)
// takes its count and texts from the control, and has no items to change.
#include "platform/gui/controls/ListControl.h"
#include "platform/gui/windows/ListWindows.h"
#include "platform/rtl/StringList.h"

// Raises EStringListError "List index out of bounds (<Index>)", as TStrings does.
[[noreturn]] void ListIndexError(int Index);

class TWindowListStrings : public TStrings {
    Q_OBJECT
public:
    TWindowListStrings(TCustomListControl* Control, const TListItemMessages& Messages);
    ~TWindowListStrings() override;

    AnsiString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    // Keeps the item's object and the selected index.
    void Put(int Index, const AnsiString& S) override;
    int Add(const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const AnsiString& S) const override;

    // The window's item data (Objects), also while the items are kept here.
    LPARAM ItemData(int Index) const;
    void SetItemData(int Index, LPARAM Data);
    // The window goes: its items are kept here. The window came: they go to it.
    void KeepWindowItems();
    void GiveItemsToWindow();

protected:
    void SetUpdateState(bool Updating) override;
    virtual bool Virtual() const { return false; }
    virtual int VirtualCount() const { return 0; }
    virtual AnsiString VirtualItem(int) const { return AnsiString(); }
    bool Windowed() const { return Control->HandleAllocated(); }
    LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;

    TCustomListControl* Control;

private:
    TStringList& Kept() const;
    TListItemMessages Messages;
    mutable TStringList* KeptItems = nullptr;
};
