/*
 * Implements TTabSheet and TPageControl by keeping the pages in PageList, in page order, and
 * deriving tabs from it: tab n is the n-th page whose TabVisible is on. A sheet joins or leaves a
 * control through SetParent, which calls InsertPage or RemovePage, and any change to a page's
 * caption, tab or order calls PageChanged, which rebuilds the tabs and shows the active page.
 * ShowActivePage is the one place that sets page visibility and the base tab index. Docking adds a
 * second list, DockPages, that pairs each docked control with the sheet created for it; the CM_
 * dock messages keep that list in step with the pages.
 */
#include "platform/gui/comctrls/PageControl.h"

#include "platform/gui/controls/FormBase.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

// ---------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    // A page is hidden until ShowActivePage makes it the active one.
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    Align = alClient;
    Visible = false;
    Color = clBtnFace;
    ParentColor = false;
}

TTabSheet::~TTabSheet()
{
    // Removing itself here keeps PageList free of a freed page.
    if (PageControl)
        PageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    SetParent(Value);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    TPageControl* old = PageControl;
    // The base call runs first so the page has its new parent before it is inserted and the tabs
    // are refreshed; qobject_cast yields nullptr for a parent that is not a page control.
    TCustomControl::SetParent(AParent);
    auto* now = qobject_cast<TPageControl*>(AParent);
    if (old == now)
        return;
    if (old)
        old->RemovePage(this);
    if (now)
        now->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool Value)
{
    // An unchanged value returns early, which saves a rebuild of all tabs.
    if (TabVisible == Value)
        return;
    TabVisible = Value;
    if (PageControl)
        PageControl->PageChanged(this);
}

void TTabSheet::SetImageIndex(int Value)
{
    ImageIndex = Value;
    if (PageControl)
        PageControl->PageChanged(this);
}

int TTabSheet::GetPageIndex() const
{
    if (!PageControl)
        return -1;
    const auto& pages = PageControl->PageList;
    // The page is always found here, because PageControl is set only while the page is in
    // PageList.
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value)
{
    if (!PageControl)
        return;
    auto& pages = PageControl->PageList;
    // The clamp uses size - 1 so the insert after the erase stays in range: in A, B, C,
    // B.SetPageIndex(5) becomes 2 and gives A, C, B.
    Value = std::clamp(Value, 0, int(pages.size()) - 1);
    pages.erase(std::find(pages.begin(), pages.end(), this));
    pages.insert(pages.begin() + Value, this);
    PageControl->PageChanged(this);
}

int TTabSheet::TabIndex() const
{
    if (!PageControl || !TabVisible)
        return -1;
    // Counts the tabbed pages before this one: with A shown, B without a tab and C shown, C gets
    // 1.
    int index = 0;
    for (TTabSheet* page : PageControl->PageList) {
        if (page == this)
            return index;
        if (page->TabVisible)
            ++index;
    }
    return -1;
}

void TTabSheet::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
}

void TTabSheet::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    // The base handles the message first, so the tab reads the new caption.
    if (Message.Msg == CM_TEXTCHANGED && PageControl)
        PageControl->PageChanged(this);
}

// ------------------------------------------------------------- TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl()
{
    // Marks the control as destroying, so RemovePage and PageChanged skip the tab rebuilds during
    // teardown.
    Destroying();
    // Docked controls belong to others: they leave, hidden, before their pages go.
    while (!DockPages.empty()) {
        // The loop ends only when each ManualFloat leads to CMUndockClient, which drops the front
        // entry.
        TControl* client = DockPages.front().first;
        client->SetVisible(false);
        client->ManualFloat(
            Bounds(client->GetLeft(), client->GetTop(), client->GetWidth(), client->GetHeight()));
    }
    // Detached pages skip RemovePage in their own destructors once this control is gone.
    for (TTabSheet* page : PageList)
        page->PageControl = nullptr;
}

TTabSheet* TPageControl::DockPage(TControl* Client) const
{
    for (const auto& [client, page] : DockPages)
        if (client == Client)
            return page;
    return nullptr;
}

void TPageControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DOCKCLIENT:
        CMDockClient(Message);
        return;
    case CM_UNDOCKCLIENT:
        CMUndockClient(Message);
        return;
    case CM_DOCKNOTIFICATION:
        CMDockNotification(Message);
        return;
    default:
        TCustomTabControl::Dispatch(Message);
    }
}

TTabSheet* TPageControl::CreateDockSheet()
{
    // The page control owns the new sheet.
    return new TTabSheet(this);
}

void TPageControl::NameDockSheet(TTabSheet* Sheet, TControl* Client)
{
    // Only a docked form gives the sheet a caption; other controls leave it blank.
    if (dynamic_cast<TFormBase*>(Client))
        Sheet->SetCaption(Client->GetText());
}

void TPageControl::DockClientTextChanged(TTabSheet* Sheet, TControl*, const TDockNotifyRec& Notify)
{
    // LParam holds either wide or 8-bit text, as WideText says; a null LParam gives an empty
    // caption.
    const AnsiString text = Notify.WideText ? WideToAnsi(reinterpret_cast<const WideChar*>(Notify.MsgLParam))
                            : Notify.MsgLParam ? AnsiString(reinterpret_cast<const char*>(Notify.MsgLParam))
                                               : AnsiString();
    // Cuts at the first CR or LF: "Report\r\nTotals" gives "Report"; text with no break is kept
    // whole, since npos takes the rest.
    Sheet->SetCaption(text.substr(0, text.find_first_of("\r\n")));
}

void TPageControl::CMDockClient(TMessage& Message)
{
    // WParam carries the control and LParam an optional drop rectangle; without one the control
    // gets the whole client area.
    Message.Result = 0;
    auto* client = reinterpret_cast<TControl*>(Message.WParam);
    if (!client)
        return;
    const TRect rect = Message.LParam ? *reinterpret_cast<const TRect*>(Message.LParam) : GetClientRect();
    // DockingSheet is set only while Dock runs, so DoAddDockClient parents the control onto this
    // new sheet.
    DockingSheet = CreateDockSheet();
    try {
        NameDockSheet(DockingSheet, client);
        DockingSheet->SetPageControl(this);
        client->Dock(this, rect);
    } catch (...) {
        // Deleting the sheet also takes it out of PageList through its destructor, and the
        // exception continues to the caller.
        delete DockingSheet;
        DockingSheet = nullptr;
        throw;
    }
    TTabSheet* sheet = DockingSheet;
    DockingSheet = nullptr;
    DockPages.emplace_back(client, sheet);
    // An invisible control gets a page with no tab, and that page is not made active.
    sheet->SetTabVisible(client->GetVisible());
    if (client->GetVisible())
        SetActivePage(sheet);
    client->SetAlign(alClient);
}

void TPageControl::DoAddDockClient(TControl* Client, const TRect& ARect)
{
    // Outside CMDockClient, docking keeps the base behaviour.
    if (!DockingSheet) {
        TCustomTabControl::DoAddDockClient(Client, ARect);
        return;
    }
    Client->SetParent(DockingSheet);
}

void TPageControl::CMUndockClient(TMessage& Message)
{
    Message.Result = 0;
    // Unlike CM_DOCKCLIENT, this message carries the control in LParam; a control with no page
    // here is ignored.
    auto* client = reinterpret_cast<TControl*>(Message.LParam);
    const auto found = std::find_if(DockPages.begin(), DockPages.end(),
                                    [client](const auto& entry) { return entry.first == client; });
    if (found == DockPages.end())
        return;
    TTabSheet* sheet = found->second;
    // The entry goes before the sheet is deleted, so the erase_if in Notification finds nothing
    // left to remove.
    DockPages.erase(found);
    // A page being freed (with the control on it) goes its own way.
    if (sheet->ComponentState & csDestroying)
        return;
    // The control leaves its page before the page goes, so that it is not freed with it.
    if (client->GetParent() == sheet)
        client->SetParent(nullptr);
    // The sheet's destructor removes it from PageList.
    delete sheet;
}

void TPageControl::CMDockNotification(TMessage& Message)
{
    auto* client = reinterpret_cast<TControl*>(Message.WParam);
    const auto* notify = reinterpret_cast<const TDockNotifyRec*>(Message.LParam);
    TTabSheet* sheet = DockPage(client);
    // Only controls docked here, and only their text and visibility changes, reach a tab.
    if (!sheet || !notify)
        return;
    if (notify->ClientMsg == WM_SETTEXT)
        DockClientTextChanged(sheet, client, *notify);
    else if (notify->ClientMsg == CM_VISIBLECHANGED)
        sheet->SetTabVisible(client->GetVisible());
}

TTabSheet* TPageControl::Pages(int Index) const
{
    // Out of range throws, unlike SetActivePageIndex, which treats that as no page.
    if (Index < 0 || Index >= PageCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return PageList[size_t(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    PageList.push_back(Page);
    Page->PageControl = this;
    // Asks for the opRemove notification when the page is freed by some other route.
    Page->FreeNotification(this);
    PageChanged(Page);
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    const auto it = std::find(PageList.begin(), PageList.end(), Page);
    // A second call for the same page does nothing, so the destructor and Notification can both
    // call it.
    if (it == PageList.end())
        return;
    PageList.erase(it);
    Page->PageControl = nullptr;
    // Losing the active page leaves no page active; no other page is chosen.
    if (ActivePage == Page)
        ActivePage = nullptr;
    if (!(ComponentState & csDestroying)) {
        UpdateTabs();
        ShowActivePage();
    }
}

void TPageControl::PageChanged(TTabSheet*)
{
    if (ComponentState & csDestroying)
        return;
    UpdateTabs();
    ShowActivePage();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomTabControl::Notification(AComponent, Operation);
    if (Operation == opRemove)
        if (auto* page = qobject_cast<TTabSheet*>(AComponent)) {
            // Drops the page's dock entry before the page leaves the list.
            std::erase_if(DockPages, [page](const auto& entry) { return entry.second == page; });
            RemovePage(page);
        }
}

int TPageControl::TabCount() const
{
    // Only pages with a tab are counted, in step with TabSheet and TTabSheet::TabIndex.
    return int(std::count_if(PageList.begin(), PageList.end(), [](TTabSheet* p) { return p->TabVisible; }));
}

TTabSheet* TPageControl::TabSheet(int TabIndex) const
{
    int index = 0;
    // index increments only for tabbed pages, because && short-circuits: with A shown, B hidden
    // and C shown, TabSheet(1) is C.
    for (TTabSheet* page : PageList)
        if (page->TabVisible && index++ == TabIndex)
            return page;
    return nullptr;
}

WideString TPageControl::TabText(int Index)
{
    TTabSheet* page = TabSheet(Index);
    // An index with no page gives empty text.
    return page ? AnsiToWide(page->GetCaption()) : WideString();
}

int TPageControl::GetImageIndex(int TabIndex)
{
    TTabSheet* page = TabSheet(TabIndex);
    int image = page ? page->ImageIndex : -1;
    // The handler may replace the page's own image index.
    if (OnGetImageIndex)
        OnGetImageIndex(this, TabIndex, image);
    return image;
}

void TPageControl::SetActivePage(TTabSheet* Page)
{
    // A page of another control is ignored; nullptr hides every page.
    if (Page && Page->PageControl != this)
        return;
    ActivePage = Page;
    ShowActivePage();
}

void TPageControl::ShowActivePage()
{
    for (TTabSheet* page : PageList)
        page->SetVisible(page == ActivePage);
    // Calls the base SetTabIndex, since this class's override would call SetActivePage again; an
    // active page with no tab selects no tab.
    TCustomTabControl::SetTabIndex(ActivePage ? ActivePage->TabIndex() : -1);
    if (ActivePage)
        ActivePage->BringToFront();
}

int TPageControl::GetActivePageIndex() const
{
    return ActivePage ? ActivePage->GetPageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value)
{
    // An index out of range leaves no page active.
    SetActivePage(Value >= 0 && Value < PageCount() ? PageList[size_t(Value)] : nullptr);
}

void TPageControl::SetTabIndex(int Value)
{
    // While loading, the index is only stored, because the pages may not all exist yet; Loaded
    // shows the right page later.
    if (ComponentState & csLoading) {
        TCustomTabControl::SetTabIndex(Value);
        return;
    }
    SetActivePage(TabSheet(Value));
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible)
{
    if (PageList.empty())
        return nullptr;
    const auto it = std::find(PageList.begin(), PageList.end(), CurPage);
    // When CurPage is not in the list, forward starts at the last page so the first step wraps to
    // page 0, and backward starts at page 0 so the first step reaches the last page.
    int start =
        it == PageList.end() ? (GoForward ? int(PageList.size()) - 1 : 0) : int(it - PageList.begin());
    int i = start;
    // There are size steps, so the last step comes back to CurPage: with one tabbed page, that
    // page is returned.
    for (size_t n = 0; n < PageList.size(); ++n) {
        i = GoForward ? (i + 1) % int(PageList.size())
                      : (i + int(PageList.size()) - 1) % int(PageList.size());
        TTabSheet* page = PageList[size_t(i)];
        if (!CheckTabVisible || page->TabVisible)
            return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible)
{
    TTabSheet* page = FindNextPage(ActivePage, GoForward, CheckTabVisible);
    // Returning the current page moves nothing, and CanChange can veto the switch before Change is
    // called.
    if (page && page != ActivePage && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

void TPageControl::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    (void)Root;
    // Iterates over a copy, so Proc can change PageList.
    for (TTabSheet* page : std::vector<TTabSheet*>(PageList))
        Proc(page);
}

void TPageControl::Loaded()
{
    TCustomTabControl::Loaded();
    // Tabs and page visibility are rebuilt once the streamed pages and tab index are all in place.
    UpdateTabs();
    ShowActivePage();
}
