#pragma once
// The wide items of a Unicode list box or combo box. While the control's
// Unicode window exists every text goes to it with the wide item messages
// (LB_ or CB_), counts and objects through the class library's items;
// while there is no window (before the first one and while a window is made
// anew) the items and their objects are kept here, wide, and handed to the
// next window. A window that is not Unicode gets the class library's 8-bit
// items through the code page.
#include "platform/gui/controls/ListControl.h"
#include "platform/gui/windows/ListWindows.h"
#include "widgets/core/WideStrings.h"

#include <memory>

class TUniListControlStrings : public TUniStrings {
    Q_OBJECT
public:
    TUniListControlStrings(TCustomListControl* AControl, TStrings* AAnsiItems,
                           const TListItemMessages& AMessages);
    ~TUniListControlStrings() override;

    WideString Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    // A negative answer of the window raises EOutOfResources.
    int Add(const WideString& S) override;
    void Insert(int Index, const WideString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const WideString& S) const override;

    // The window goes: its items are kept here and cleared from it (nothing
    // when it has none). The window came: the kept items go to it.
    void KeepWindowItems();
    void GiveItemsToWindow();
    // The items are kept here now (no window holds them).
    bool Kept() const { return SaveItems != nullptr; }

protected:
    void SetUpdateState(bool Updating) override;
    bool UnicodeWindow() const;
    LRESULT SendW(UINT Msg, WPARAM WParam, LPARAM LParam) const;
    TUniStringList& KeptItems() const;

    TCustomListControl* Control;
    // The class library's items of the control.
    TStrings* AnsiItems;
    TListItemMessages Messages;

private:
    int AddOrInsert(UINT Msg, int Index, const WideString& S);
    mutable std::unique_ptr<TUniStringList> SaveItems;
};
