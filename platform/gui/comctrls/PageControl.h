#pragma once
// TPageControl and TTabSheet: a tab control whose tabs are its pages. Each
// page (TTabSheet) is a control holding others; only the active page shows,
// filling the display area. A page whose TabVisible is off has no tab. The
// user's choice of a tab runs OnChanging and OnChange; setting ActivePage
// from the program runs neither.
#include "platform/gui/comctrls/TabControl.h"

#include <vector>

class TPageControl;

class TTabSheet : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(TPageControl* PageControl READ GetPageControl WRITE SetPageControl STORED false)
    Q_PROPERTY(bool TabVisible READ GetTabVisible WRITE SetTabVisible)
    Q_PROPERTY(int ImageIndex READ GetImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int PageIndex READ GetPageIndex WRITE SetPageIndex STORED false)
    Q_PROPERTY(bool Highlighted MEMBER Highlighted)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* GetPageControl() const { return PageControl; }
    void SetPageControl(TPageControl* Value);
    bool GetTabVisible() const { return TabVisible; }
    void SetTabVisible(bool Value);
    int GetImageIndex() const { return ImageIndex; }
    void SetImageIndex(int Value);
    int GetPageIndex() const;
    void SetPageIndex(int Value);
    // The index of its tab among the visible ones (-1 without a tab).
    int TabIndex() const;
    bool Highlighted = false;

    void SetParent(TWinControl* AParent) override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* PageControl = nullptr;
    bool TabVisible = true;
    int ImageIndex = -1;
};

class TPageControl : public TCustomTabControl {
    Q_OBJECT
    Q_PROPERTY(TTabSheet* ActivePage READ GetActivePage WRITE SetActivePage)
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return int(PageList.size()); }
    TTabSheet* Pages(int Index) const;
    TTabSheet* GetActivePage() const { return ActivePage; }
    void SetActivePage(TTabSheet* Page);
    int GetActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The page after (or before) one, round the end; with CheckTabVisible
    // only pages with a tab.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    // The page of a tab.
    TTabSheet* TabSheet(int TabIndex) const;

    int TabCount() const override;
    void SetTabIndex(int Value) override;
    // A page's caption (a TTabSheet's 8-bit text, widened).
    WideString TabText(int Index) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void Loaded() override;

    // The page a docked control stands on, or nullptr.
    TTabSheet* DockPage(TControl* Client) const;

protected:
    friend class TTabSheet;
    // Docking: a control docked here (ManualDock) gets a page of its own,
    // named as a docked form is, its tab showing while the control does and
    // the page made active; text and visibility changes of the control
    // follow on its tab, and the page goes when the control leaves. Freeing
    // the page control lets its docked controls go hidden, not freed.
    void Dispatch(TMessage& Message) override;
    void DoAddDockClient(TControl* Client, const TRect& ARect) override;
    // The page made for a docked control (the Unicode layer makes its own).
    virtual TTabSheet* CreateDockSheet();
    // Names a new page after the control docked on it (a form's caption).
    virtual void NameDockSheet(TTabSheet* Sheet, TControl* Client);
    // A docked control's new text, up to its first line break, on its tab.
    virtual void DockClientTextChanged(TTabSheet* Sheet, TControl* Client, const TDockNotifyRec& Notify);
    // The page being made for a control that docks (nullptr otherwise).
    TTabSheet* DockingSheet = nullptr;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void PageChanged(TTabSheet* Page);
    int GetImageIndex(int TabIndex) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TPageControl);

private:
    void ShowActivePage();
    void CMDockClient(TMessage& Message);
    void CMUndockClient(TMessage& Message);
    void CMDockNotification(TMessage& Message);
    std::vector<TTabSheet*> PageList;
    // The page of each docked control.
    std::vector<std::pair<TControl*, TTabSheet*>> DockPages;
    TTabSheet* ActivePage = nullptr;
};
