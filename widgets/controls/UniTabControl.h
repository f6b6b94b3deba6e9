#pragma once
// Tab controls, page controls and tab sheets with wide tab texts. The tab
// control keeps a wide copy of each of the class library's 8-bit tabs (in
// step with them: a wide text stands while its 8-bit form is the tab's), the
// page control shows its Unicode sheets' wide captions, and both choose a
// tab by the wide hot key of its text.
#include "platform/gui/comctrls/PageControl.h"
#include "widgets/controls/UniForms.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/controls/UniWide.h"
#include "widgets/core/WideStrings.h"

#include <memory>
#include <vector>

class TUniCustomTabControl;

// The tabs of a tab control as a wide list. Count and objects are those of
// the class library's 8-bit tab list; the texts are kept wide beside it.
class TUniTabStrings : public TUniStrings {
    Q_OBJECT
public:
    TUniTabStrings(TUniCustomTabControl* Control, TStrings* AnsiTabs) : Control(Control), AnsiTabs(AnsiTabs)
    {
    }

    // Raises EListError "Failed to retrieve tab at index %d" outside the tabs.
    WideString Get(int Index) const override;
    int GetCount() const override { return AnsiTabs->Count(); }
    // Raises EListError "Failed to set tab "%s" at index %d" outside the tabs
    // (Insert: outside 0..Count).
    void Put(int Index, const WideString& S) override;
    void Insert(int Index, const WideString& S) override;
    TObject* GetObject(int Index) const override { return AnsiTabs->GetObject(Index); }
    void PutObject(int Index, TObject* AObject) override { AnsiTabs->PutObject(Index, AObject); }
    void Clear() override;
    void Delete(int Index) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TUniCustomTabControl* Control;
    TStrings* AnsiTabs;
    // The wide text of each tab, by index (may run short of the 8-bit list
    // when that was changed behind this list's back).
    mutable std::vector<WideString> Wide;
};

// The wide hot keys of the tabs: Alt and a tab's hot key choose that tab,
// when it can be shown and the control can take the focus.
template <class Base> class TUniTabWide : public TUniWinWide<Base> {
public:
    using TUniWinWide<Base>::TUniWinWide;

protected:
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_DIALOGCHAR)
            for (int i = 0; i < this->TabCount(); ++i)
                if (IsWideCharAccel(CharCodeOf(Message), this->TabText(i)) && this->CanShowTab(i) &&
                    this->CanFocus()) {
                    Message.Result = 1;
                    this->ChooseTab(i);
                    return;
                }
        TUniWinWide<Base>::Dispatch(Message);
    }
    void CreateWindowHandle(const TCreateParams& Params) override
    {
        CreateUnicodeHandle_ComCtl(this, Params, u"SysTabControl32");
    }
};

class TUniCustomTabControl : public TUniTabWide<TTabControl> {
    Q_OBJECT
    Q_PROPERTY(TUniStrings* Tabs READ GetTabs WRITE SetTabs)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomTabControl(TComponent* AOwner);
    ~TUniCustomTabControl() override;

    TUniTabStrings* GetTabs() const { return WideTabs.get(); }
    void SetTabs(TUniStrings* Value) { WideTabs->Assign(Value); }
    WideString TabText(int Index) override { return WideTabs->Get(Index); }

private:
    friend class TUniTabStrings;
    void TabsChanged() { UpdateTabs(); }
    std::unique_ptr<TUniTabStrings> WideTabs;
};

class TUniTabControl : public TUniCustomTabControl {
    Q_OBJECT
public:
    explicit TUniTabControl(TComponent* AOwner) : TUniCustomTabControl(AOwner) {}
};

class TUniTabSheet : public TUniWinWide<TTabSheet> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniTabSheet(TComponent* AOwner) : TUniWinWide<TTabSheet>(AOwner) {}
};

class TUniPageControl : public TUniTabWide<TPageControl> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniPageControl(TComponent* AOwner) : TUniTabWide<TPageControl>(AOwner) {}

    // A Unicode sheet's wide caption, another sheet's 8-bit one widened.
    WideString TabText(int Index) override;

protected:
    // Docked controls get Unicode pages: a docked form's wide caption names
    // its page, and a docked control's new text reaches its tab whole (read
    // as UTF-16 when it came from a Unicode window, else through the code
    // page), up to its first line break.
    TTabSheet* CreateDockSheet() override { return new TUniTabSheet(this); }
    void NameDockSheet(TTabSheet* Sheet, TControl* Client) override;
    void DockClientTextChanged(TTabSheet* Sheet, TControl* Client, const TDockNotifyRec& Notify) override;
};
