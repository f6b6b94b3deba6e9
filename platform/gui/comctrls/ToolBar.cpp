/*
 * Implements a toolbar that lays its child controls out in rows, the tool buttons drawn on it, and
 * dragging the bar to dock or float. The bar keeps Order, its children in layout order. Children
 * added later are inserted by position; those read from a layout are appended, then sorted once in
 * Loaded. AlignControls walks Order left to right, sizing buttons from ButtonHeight and from
 * caption and image widths, wrapping rows and recording RowsExtent for auto-size. Buttons report
 * size changes back through RepositionButtons and find their check group among neighbours in
 * Order. A drag past a small threshold ends in ManualDock onto a site under the mouse, or
 * ManualFloat into a form from ToolDockFormHook.
 */
#include "platform/gui/comctrls/ToolBar.h"

#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/rtl/Exceptions.h"

#include <QMenu>

#include <algorithm>

namespace {

// The part of a drop-down button that opens its menu, and a separator's width.
constexpr int ArrowWidth = 12;
constexpr int SeparatorWidth = 8;
// How far the mouse moves before a press on the bar becomes a drag.
constexpr int DragThreshold = 5;

} // namespace

// Supplies the form a floating toolbar lives in. While it is unset, ManualFloat returns false and
// the bar stays where it is.
std::function<TFormBase*()> ToolDockFormHook;

// -------------------------------------------------------------- TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle = csCaptureMouse | csClickEvents | csSetCaption;
    Width = 23;
    Height = 22;
}

TToolButton::~TToolButton() = default;

TToolBar* TToolButton::ToolBar() const
{
    // The result is null when the parent is not a toolbar; every caller then skips repositioning.
    return qobject_cast<TToolBar*>(GetParent());
}

int TToolButton::Index() const
{
    TToolBar* bar = ToolBar();
    if (!bar)
        return -1;
    // The position counts every control in Order, not only buttons; -1 means the button is not
    // listed.
    const auto it = std::find(bar->Order.begin(), bar->Order.end(), this);
    return it == bar->Order.end() ? -1 : int(it - bar->Order.begin());
}

void TToolButton::SetParent(TWinControl* AParent)
{
    TGraphicControl::SetParent(AParent);
    if (TToolBar* bar = ToolBar()) {
        // Outside loading a separator gets the fixed separator width; a width read from a layout
        // is kept.
        if (IsSeparator() && !(ComponentState & csLoading))
            Width = SeparatorWidth;
        bar->RepositionButtons();
    }
}

void TToolButton::SetAutoSize(bool Value)
{
    TGraphicControl::SetAutoSize(Value);
    if (TToolBar* bar = ToolBar())
        bar->RepositionButtons();
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    if (Style == Value)
        return;
    Style = Value;
    if (IsSeparator() && !(ComponentState & csLoading))
        SetWidth(SeparatorWidth);
    if (TToolBar* bar = ToolBar())
        bar->RepositionButtons();
    Invalidate();
}

void TToolButton::SetImageIndex(int Value)
{
    if (ImageIndex != Value) {
        ImageIndex = Value;
        Invalidate();
    }
}

std::vector<TToolButton*> TToolButton::GroupMembers()
{
    std::vector<TToolButton*> members;
    TToolBar* bar = ToolBar();
    // Only grouped check buttons have a group; every other button gets an empty list.
    if (!bar || !Grouped || Style != tbsCheck)
        return members;
    const int index = Index();
    auto inGroup = [](TControl* c) {
        auto* b = qobject_cast<TToolButton*>(c);
        return b && b->Grouped && b->Style == tbsCheck ? b : nullptr;
    };
    // The scan runs outwards from this button in both directions and stops at the first control
    // that is not a grouped check button, so a group is a contiguous run in Order. For example, in
    // [A, B, separator, C] with A and B grouped, B's group is {A}. The button itself is never in
    // the list.
    for (int i = index - 1; i >= 0 && inGroup(bar->Order[size_t(i)]); --i)
        members.push_back(inGroup(bar->Order[size_t(i)]));
    for (size_t i = size_t(index) + 1; i < bar->Order.size() && inGroup(bar->Order[i]); ++i)
        members.push_back(inGroup(bar->Order[i]));
    return members;
}

void TToolButton::SetDown(bool Value)
{
    if (Down == Value)
        return;
    Down = Value;
    // Pressing a button down releases every other member of its group. The others' fields are
    // written directly rather than through SetDown, so this does not recurse. Releasing a button
    // leaves the group untouched.
    if (Value)
        for (TToolButton* other : GroupMembers())
            if (other->Down) {
                other->Down = false;
                other->Invalidate();
            }
    Invalidate();
}

void TToolButton::SetGrouped(bool Value)
{
    Grouped = Value;
}

void TToolButton::SetIndeterminate(bool Value)
{
    Indeterminate = Value;
    Invalidate();
}

void TToolButton::SetMarked(bool Value)
{
    Marked = Value;
    Invalidate();
}

void TToolButton::SetWrap(bool Value)
{
    Wrap = Value;
    if (TToolBar* bar = ToolBar())
        bar->RepositionButtons();
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value)
{
    SetWatched(this, DropdownMenu, Value);
}

void TToolButton::SetMenuItem(TMenuItem* Value)
{
    SetWatched(this, MenuItem, Value);
    if (!Value)
        return;
    // Caption, hint, enabled, visible and image index are copied from the item when it is
    // assigned.
    SetCaption(Value->GetCaption());
    SetHint(Value->GetHint());
    SetEnabled(Value->GetEnabled());
    SetVisible(Value->GetVisible());
    SetImageIndex(Value->GetImageIndex());
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == DropdownMenu)
        DropdownMenu = nullptr;
    if (AComponent == MenuItem)
        MenuItem = nullptr;
}

bool TToolButton::CheckMenuDropdown()
{
    // This is the screen point just below the button's bottom-left corner, where either kind of
    // menu opens.
    const TPoint below = ClientToScreen(TPoint(0, Height));
    // The menu takes the mouse from here: its release never reaches this
    // button, which would otherwise keep the capture and take the bar's next click.
    if (DropdownMenu || (MenuItem && MenuItem->Count() > 0)) {
        SetMouseCapture(false);
        ControlState &= ~unsigned(csClicked | csLButtonDown);
        Pressed = false;
        Invalidate();
    }
    if (DropdownMenu) {
        // Handlers of the popup can see which button opened it.
        DropdownMenu->PopupComponent = this;
        DropdownMenu->Popup(below.X, below.Y);
        return true;
    }
    if (MenuItem && MenuItem->Count() > 0) {
        MenuItem->InitiateAction();
        for (int i = 0; i < MenuItem->Count(); ++i)
            MenuItem->Items(i)->InitiateAction();
        MenuItem->EnsureSubMenu()->popup(QPoint(below.X, below.Y));
        return true;
    }
    // No popup menu and no submenu items: nothing opens, and false is returned.
    return false;
}

void TToolButton::Click()
{
    // A check button always goes down on a click. It comes back up only when it is not grouped or
    // AllowAllUp is set, so a group otherwise keeps one button down.
    if (Style == tbsCheck) {
        if (!Down)
            SetDown(true);
        else if (!Grouped || AllowAllUp)
            SetDown(false);
    }
    // A button with a menu item and no OnClick or action acts for the item. It opens the item's
    // submenu, or clicks an item with no children, and skips the base Click.
    if (!OnClick && !ActionLink && MenuItem) {
        if (MenuItem->Count() > 0)
            CheckMenuDropdown();
        else
            MenuItem->Click();
        return;
    }
    TGraphicControl::Click();
}

void TToolButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // With CheckDefaults set, only values still at their defaults take the action's values: a
    // button that is not down, or an image index of -1.
    if (!CheckDefaults || !Down)
        SetDown(action->GetChecked());
    if (!CheckDefaults || ImageIndex == -1)
        SetImageIndex(action->GetImageIndex());
}

TControlActionLink* TToolButton::CreateActionLink()
{
    return new TToolButtonActionLink(this);
}

bool TToolButton::OnArrow(int X) const
{
    // The arrow part is the rightmost ArrowWidth pixels of a drop-down button. For example, a
    // width of 35 makes X from 23 onwards the arrow.
    return Style == tbsDropDown && X >= Width - ArrowWidth;
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && Enabled && !IsSeparator()) {
        Pressed = true;
        Invalidate();
        if (OnArrow(X)) {
            // The arrow opens the menu; the release clicks nothing. The menu
            // takes the release, so the button lets the mouse go now: kept,
            // every later click on the bar would come to this button.
            ControlState &= ~unsigned(csClicked);
            Pressed = false;
            SetMouseCapture(false);
            Invalidate();
            CheckMenuDropdown();
        }
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && Pressed) {
        Pressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TToolButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Hot drives the raised frame on flat bars and the choice of hot images.
        Hot = Message.Msg == CM_MOUSEENTER;
        Invalidate();
        break;
    case CM_TEXTCHANGED:
        // Text changes can change an auto-sized button's width.
        if (TToolBar* bar = ToolBar())
            bar->RepositionButtons();
        Invalidate();
        break;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        // The base runs first so the new Visible or Enabled state is in effect before the layout
        // counts the button.
        TGraphicControl::Dispatch(Message);
        if (TToolBar* bar = ToolBar())
            bar->RepositionButtons();
        Invalidate();
        return;
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

void TToolButton::Paint()
{
    TCanvas* canvas = GetCanvas();
    TToolBar* bar = ToolBar();
    TRect r(0, 0, Width, Height);
    if (IsSeparator()) {
        // A separator draws its line only as a divider or on a flat bar. x is Width/2 - 1, so a
        // width of 8 puts the shadow line at 3 and the highlight at 4.
        if (Style == tbsDivider || (bar && bar->Flat)) {
            const int x = Width / 2 - 1;
            canvas->Pen->SetColor(clBtnShadow);
            canvas->MoveTo(x, 1);
            canvas->LineTo(x, Height - 1);
            canvas->Pen->SetColor(clBtnHighlight);
            canvas->MoveTo(x + 1, 1);
            canvas->LineTo(x + 1, Height - 1);
        }
        return;
    }
    const bool sunken = Down || Pressed;
    // A sunken button gets an inverted frame. On a flat bar a button gets a raised frame only
    // while hot; otherwise the content is inset by 1 to line up with framed buttons.
    if (sunken)
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    else if (!bar || !bar->Flat || Hot)
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    else
        InflateRect(r, -1, -1);
    TRect area = r;
    if (Style == tbsDropDown)
        area.Right -= ArrowWidth;
    // Sunken content shifts by one pixel down and right.
    if (sunken)
        OffsetRect(area, 1, 1);
    TImageList* images = nullptr;
    bool drawEnabled = Enabled;
    if (bar) {
        images = bar->Images;
        // Disabled images are drawn in their enabled form because they already look disabled. Hot
        // images apply only to an enabled button under the mouse.
        if (!Enabled && bar->DisabledImages) {
            images = bar->DisabledImages;
            drawEnabled = true;
        } else if (Hot && Enabled && bar->HotImages) {
            images = bar->HotImages;
        }
    }
    const bool hasImage = images && ImageIndex >= 0 && ImageIndex < images->Count();
    const WideString text = bar && bar->ShowCaptions ? bar->ButtonText(this) : WideString();
    canvas->Font->Assign(bar ? bar->GetFont() : GetFont());
    if (!Enabled)
        canvas->Font->SetColor(clGrayText);
    canvas->Brush->SetStyle(bsClear);
    // In List mode the image sits at the left and the text follows, vertically centred. Otherwise
    // the image sits above the text, with the pair centred. For example, an area 38 high with a
    // 16-pixel image and 13-pixel text gives top (38-16-13-1)/2 = 4, the image at 4 and the text
    // from 21 to 34.
    if (bar && bar->List) {
        int x = area.Left + 2;
        if (hasImage) {
            images->Draw(canvas, x, area.Top + (area.Height() - images->GetHeight()) / 2, ImageIndex,
                         drawEnabled);
            x += images->GetWidth() + 2;
        }
        TRect t(x, area.Top, area.Right, area.Bottom);
        canvas->DrawTextW(text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else {
        const int textHeight = text.empty() ? 0 : canvas->TextHeight("Wg");
        const int imageHeight = hasImage ? images->GetHeight() : 0;
        const int top = area.Top + (area.Height() - imageHeight - textHeight - (text.empty() ? 0 : 1)) / 2;
        if (hasImage)
            images->Draw(canvas, area.Left + (area.Width() - images->GetWidth()) / 2, top, ImageIndex,
                         drawEnabled);
        if (!text.empty()) {
            TRect t(area.Left, top + imageHeight + 1, area.Right, top + imageHeight + 1 + textHeight);
            canvas->DrawTextW(text, t, DT_CENTER | DT_SINGLELINE);
        }
    }
    canvas->Brush->SetStyle(bsSolid);
    if (Style == tbsDropDown) {
        // A small triangle in the arrow part.
        const int cx = r.Right - ArrowWidth / 2 - (sunken ? 0 : 1), cy = (r.Top + r.Bottom) / 2;
        canvas->Pen->SetColor(Enabled ? clBtnText : clGrayText);
        for (int i = 0; i < 3; ++i) {
            canvas->MoveTo(cx - 2 + i, cy - 1 + i);
            canvas->LineTo(cx + 3 - i, cy - 1 + i);
        }
    }
}

// ----------------------------------------------------------------- TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle =
        csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque | csSetCaption;
    Width = 150;
    Height = 29;
    Align = alTop;
    Color = clBtnFace;
    ParentColor = false;
}

TToolBar::~TToolBar()
{
    Destroying();
    // FloatHost is cleared and the bar leaves the floating form before the form is deleted.
    if (FloatHost) {
        TFormBase* host = FloatHost;
        FloatHost = nullptr;
        SetParent(nullptr);
        delete host;
    }
}

void TToolBar::SetButtonWidth(int Value)
{
    // Widths and heights below 1 are raised to 1.
    ButtonWidth = std::max(Value, 1);
    RepositionButtons();
}

void TToolBar::SetButtonHeight(int Value)
{
    ButtonHeight = std::max(Value, 1);
    RepositionButtons();
}

// This is the shared setter for the normal, disabled and hot image lists; all three affect button
// widths or drawing.
void TToolBar::SetImageList(TImageList*& Field, TImageList* Value)
{
    SetWatched(this, Field, Value);
    RepositionButtons();
    Invalidate();
}

void TToolBar::SetImages(TImageList* Value)
{
    SetImageList(Images, Value);
}

void TToolBar::SetDisabledImages(TImageList* Value)
{
    SetImageList(DisabledImages, Value);
}

void TToolBar::SetHotImages(TImageList* Value)
{
    SetImageList(HotImages, Value);
}

void TToolBar::SetShowCaptions(bool Value)
{
    ShowCaptions = Value;
    RepositionButtons();
}

void TToolBar::SetList(bool Value)
{
    List = Value;
    RepositionButtons();
}

void TToolBar::SetFlat(bool Value)
{
    // Flatness changes only how buttons are drawn, not the layout.
    Flat = Value;
    Invalidate();
}

void TToolBar::SetIndent(int Value)
{
    Indent = std::max(Value, 0);
    RepositionButtons();
}

void TToolBar::SetWrapable(bool Value)
{
    Wrapable = Value;
    RepositionButtons();
}

void TToolBar::SetEdgeBorders(TEdgeBorders Value)
{
    EdgeBorders = Value;
    RepositionButtons();
    Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == Images)
        Images = nullptr;
    if (AComponent == DisabledImages)
        DisabledImages = nullptr;
    if (AComponent == HotImages)
        HotImages = nullptr;
    if (AComponent == Menu)
        Menu = nullptr;
    if (AComponent == FloatHost)
        FloatHost = nullptr;
}

void TToolBar::InsertButton(TControl* Control)
{
    // A control already in Order is not added twice.
    if (std::find(Order.begin(), Order.end(), Control) != Order.end())
        return;
    // Added later: at the place its position says; read from a layout: in
    // order, sorted once the layout is read.
    if (ComponentState & csLoading) {
        Order.push_back(Control);
        return;
    }
    // Before it stand the controls of rows above and those of its own row
    // (they overlap it vertically) to its left.
    const TRect place = Control->BoundsRect();
    // A control overlapping the new one's rows comes first if its Left is not greater. A control
    // in another row comes first if it lies higher. For example, a new button at (50,0) goes after
    // one at (0,0), before one at (100,0) and before one at (0,30).
    auto before = [&place](TControl* c) {
        const TRect r = c->BoundsRect();
        const bool sameRow = r.Top < place.Bottom && place.Top < r.Bottom;
        return sameRow ? r.Left <= place.Left : r.Top < place.Top;
    };
    auto it = Order.begin();
    while (it != Order.end() && before(*it))
        ++it;
    Order.insert(it, Control);
}

void TToolBar::RemoveButton(TControl* Control)
{
    Order.erase(std::remove(Order.begin(), Order.end(), Control), Order.end());
}

int TToolBar::ButtonCount() const
{
    // Only tool buttons are counted, and Buttons indexes by this count, skipping other controls in
    // Order.
    return int(std::count_if(Order.begin(), Order.end(),
                             [](TControl* c) { return qobject_cast<TToolButton*>(c) != nullptr; }));
}

TToolButton* TToolBar::Buttons(int Index) const
{
    int i = 0;
    for (TControl* c : Order)
        if (auto* b = qobject_cast<TToolButton*>(c))
            if (i++ == Index)
                return b;
    // An index past the last button throws.
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

WideString TToolBar::ButtonText(TToolButton* Button)
{
    return AnsiToWide(Button->GetCaption());
}

int TToolBar::ButtonWidthOf(TToolButton* Button)
{
    // The fixed ButtonWidth applies unless the button auto-sizes and captions are shown.
    if (!Button->GetAutoSize() || !ShowCaptions)
        return ButtonWidth;
    WideString text = ButtonText(Button);
    // Ampersands are removed from the text, and two spaces pad the measured width.
    text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
    // Text is measured on a 1x1 scratch image so the canvas has something to paint on.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    canvas.Font->Assign(GetFont());
    const int caption = canvas.TextExtentW(text + u"  ").cx;
    canvas.ReleasePainter();
    const bool picture = Images && Button->GetImageIndex() >= 0;
    if (!picture)
        return caption;
    // The picture beside the caption in a list (with the gaps Paint leaves), else above it.
    return List ? caption + Images->GetWidth() + 4 : std::max(caption, Images->GetWidth() + 8);
}

void TToolBar::Loaded()
{
    TCustomControl::Loaded();
    // A layout lists the controls in any order; their places decide.
    std::stable_sort(Order.begin(), Order.end(), [](TControl* a, TControl* b) {
        return a->GetTop() != b->GetTop() ? a->GetTop() < b->GetTop() : a->GetLeft() < b->GetLeft();
    });
    RepositionButtons();
}

void TToolBar::RepositionButtons()
{
    // Nothing is laid out while loading or destroying; Loaded calls this once the layout is read.
    if (ComponentState & (csLoading | csDestroying))
        return;
    TRect r = GetClientRect();
    AlignControls(nullptr, r);
    Invalidate();
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect)
{
    // Repositioning stops re-entry, since SetBounds on children and AdjustSize can realign the bar
    // again. Nested calls get the base alignment.
    if (Repositioning || (ComponentState & (csLoading | csDestroying))) {
        TCustomControl::AlignControls(AControl, Rect);
        return;
    }
    Repositioning = true;
    // Each edge border takes 2 pixels, and Indent adds to the left margin.
    const int top = (EdgeBorders & ebTop) ? 2 : 0;
    const int left = ((EdgeBorders & ebLeft) ? 2 : 0) + Indent;
    const int right = GetClientWidth() - ((EdgeBorders & ebRight) ? 2 : 0);
    int x = left, y = top, rowHeight = 0;
    // The loop walks a copy, so changes to Order while children are moved do not disturb it.
    for (TControl* c : std::vector<TControl*>(Order)) {
        if (!c->GetVisible())
            continue;
        auto* button = qobject_cast<TToolButton*>(c);
        int w = c->GetWidth(), h = c->GetHeight();
        if (button) {
            // Buttons take ButtonHeight. Non-separators also take a computed width, plus the arrow
            // part for drop-downs. Separators and other controls keep their own widths.
            h = ButtonHeight;
            if (!button->IsSeparator())
                w = ButtonWidthOf(button) + (button->GetStyle() == tbsDropDown ? ArrowWidth : 0);
        }
        // A control that does not fit goes to the next row.
        if (Wrapable && x > left && x + w > right) {
            x = left;
            y += rowHeight;
            rowHeight = 0;
        }
        c->SetBounds(x, y, w, h);
        x += w;
        rowHeight = std::max(rowHeight, h);
        // Wrap forces a row break after the button.
        if (button && button->Wrap) {
            x = left;
            y += rowHeight;
            rowHeight = 0;
        }
    }
    // For example, two 22-pixel rows with top and bottom borders give 2 + 44 + 2 = 48. With no
    // children it is -1, and auto-size leaves the height alone.
    RowsExtent = Order.empty() ? -1 : y + rowHeight + ((EdgeBorders & ebBottom) ? 2 : 0);
    if (AutoSize && RowsExtent >= 0)
        AdjustSize();
    Repositioning = false;
}

bool TToolBar::CanAutoSize(int& NewWidth, int& NewHeight)
{
    (void)NewWidth;
    if (RowsExtent >= 0) {
        const TRect nc = NonClientMargins();
        // Only the height is set, from the rows plus the non-client margins; the width is kept.
        NewHeight = RowsExtent + nc.Top + nc.Bottom;
    }
    return true;
}

void TToolBar::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
    const TRect r = GetClientRect();
    canvas->Pen->SetColor(clBtnShadow);
    if (EdgeBorders & ebTop) {
        canvas->MoveTo(r.Left, r.Top);
        canvas->LineTo(r.Right, r.Top);
    }
    canvas->Pen->SetColor(clBtnHighlight);
    if (EdgeBorders & ebTop) {
        canvas->MoveTo(r.Left, r.Top + 1);
        canvas->LineTo(r.Right, r.Top + 1);
    }
    if (EdgeBorders & ebBottom) {
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Right, r.Bottom - 1);
    }
}

void TToolBar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_CONTROLLISTCHANGE:
        // WParam carries the control; a non-zero LParam means it was added, zero that it was
        // removed. Order follows the children this way, and the message still goes on to the base.
        if (Message.LParam)
            InsertButton(reinterpret_cast<TControl*>(Message.WParam));
        else
            RemoveButton(reinterpret_cast<TControl*>(Message.WParam));
        break;
    case WM_SIZE:
        // The base runs first so the new client size is in effect during the layout.
        TCustomControl::Dispatch(Message);
        RepositionButtons();
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

void TToolBar::SetMenu(TMainMenu* Value)
{
    if (Menu == Value)
        return;
    SetWatched(this, Menu, Value);
    if (!Value)
        return;
    // Only tool buttons are deleted, from the last one down; other controls stay on the bar.
    for (int i = ButtonCount() - 1; i >= 0; --i)
        delete Buttons(i);
    TMenuItem* root = Value->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TToolButton* button = CreateMenuButton();
        button->SetGrouped(true);
        button->SetAutoSize(true);
        // Each button gets a left position before it is parented, so InsertButton places it after
        // the previous one.
        button->SetLeft(i * ButtonWidth);
        button->SetParent(this);
        button->SetMenuItem(root->Items(i));
    }
    RepositionButtons();
}

// ------------------------------------------------------------------ docking

bool TToolBar::Floating() const
{
    // Only a bar parented on its own float host counts as floating. A host that no longer holds
    // the bar means the bar is docked.
    return FloatHost && Parent == FloatHost;
}

TWinControl* TToolBar::HostDockSite() const
{
    return Floating() ? nullptr : Parent;
}

void TToolBar::DoEndDock(TObject* Target, int X, int Y)
{
    if (OnEndDock)
        OnEndDock(this, Target, X, Y);
}

bool TToolBar::ManualDock(TWinControl* NewDockSite)
{
    if (!NewDockSite || NewDockSite == this)
        return false;
    TFormBase* oldHost = Floating() ? FloatHost : nullptr;
    // alNone keeps the bounds the caller gave, such as the drop point MouseUp sets.
    SetAlign(alNone);
    SetParent(NewDockSite);
    // The old floating form is hidden and released only after the bar has moved out of it.
    if (oldHost) {
        oldHost->Hide();
        oldHost->Release();
        FloatHost = nullptr;
    }
    SetVisible(true);
    DoEndDock(NewDockSite, Left, Top);
    return true;
}

bool TToolBar::ManualFloat(const TRect& ScreenPos)
{
    if (!FloatHost) {
        if (!ToolDockFormHook)
            return false;
        // The host is made on the first float and reused. The free notification makes Notification
        // clear FloatHost if the form is destroyed elsewhere.
        FloatHost = ToolDockFormHook();
        FloatHost->FreeNotification(this);
    }
    FloatHost->SetCaption(GetCaption());
    FloatHost->SetClientWidth(std::max(ScreenPos.Width(), 1));
    FloatHost->SetClientHeight(std::max(ScreenPos.Height(), 1));
    FloatHost->SetLeft(ScreenPos.Left);
    FloatHost->SetTop(ScreenPos.Top);
    // The bar fills the floating form's client area.
    SetAlign(alClient);
    SetParent(FloatHost);
    SetVisible(true);
    FloatHost->Show();
    // The new window does not lay its child out on its own.
    FloatHost->Realign();
    DoEndDock(nullptr, ScreenPos.Left, ScreenPos.Top);
    return true;
}

TWinControl* TToolBar::DockSiteAt(const TPoint& ScreenPoint)
{
    // The search walks from the control under the point up through its parents, skipping this bar,
    // and returns the first windowed control whose DockSite property is true.
    for (TControl* c = FindDragTarget(ScreenPoint, false); c; c = c->GetParent()) {
        if (c == this)
            continue;
        auto* win = dynamic_cast<TWinControl*>(c);
        if (win && win->property("DockSite").toBool())
            return win;
    }
    return nullptr;
}

void TToolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press arms a drag only for dock dragging in automatic mode; the drag itself starts in
    // MouseMove.
    if (Button == mbLeft && DragKind == dkDock && DragMode == dmAutomatic) {
        DragPending = true;
        Dragging = false;
        DragStart = TPoint(X, Y);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TToolBar::MouseMove(TShiftState Shift, int X, int Y)
{
    // The drag starts once the mouse moves more than DragThreshold pixels along either axis, and
    // OnStartDock fires once per drag.
    if (DragPending && !Dragging &&
        (std::abs(X - DragStart.X) > DragThreshold || std::abs(Y - DragStart.Y) > DragThreshold)) {
        Dragging = true;
        if (OnStartDock)
            OnStartDock(this);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TToolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Whether this release ends a drag is read before the flags are cleared. The base MouseUp runs
    // for every release.
    const bool dropped = Button == mbLeft && Dragging;
    DragPending = false;
    Dragging = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!dropped)
        return;
    const TPoint screen = ClientToScreen(TPoint(X, Y));
    if (TWinControl* site = DockSiteAt(screen)) {
        const TPoint local = site->ScreenToClient(screen);
        // The drop point is converted to the site's client coordinates so the bar docks where it
        // was released.
        SetBounds(local.X, local.Y, Width, Height);
        ManualDock(site);
    } else {
        // The floating form is placed so the point first pressed stays under the mouse. For
        // example, a press at (10,5) released at screen (400,300) puts the form at (390,295).
        ManualFloat(Bounds(screen.X - DragStart.X, screen.Y - DragStart.Y, Width, Height));
    }
}
