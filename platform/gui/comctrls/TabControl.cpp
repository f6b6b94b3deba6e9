/*
 * Implements a tab control whose tabs are drawn by a child QTabBar along one edge, while the
 * control alone decides which tab is selected. UpdateTabs rebuilds the bar's shape, tab count,
 * texts and icons from TabCount, TabText and GetImageIndex. It then places the bar and realigns
 * children into DisplayRect, which is the client area minus the bar and a frame. Clicks on the
 * bar, mouse presses and Alt hot keys all go through ChooseTab, which checks CanShowTab and
 * OnChanging before SetTabIndex and OnChange. Any change the bar makes by itself is reverted to
 * TabIndex. TTabControl takes its tabs from a string list and keeps TabIndex within its count.
 */
#include "platform/gui/comctrls/TabControl.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/HotKeys.h"

#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace {

// The frame around the display area.
constexpr int FrameWidth = 2;

} // namespace

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    Width = 289;
    Height = 193;
    TabStop = true;
    Color = clBtnFace;
    ParentColor = false;
}

TCustomTabControl::~TCustomTabControl() = default;

void TCustomTabControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The bar needs a Qt parent. Without a client widget the control runs with no bar:
    // IndexOfTabAt gives -1 and DisplayRect uses the whole client area.
    QWidget* client = ClientWidgetOf(WindowHandle());
    if (!client)
        return;
    Bar = new QTabBar(client);
    // The bar draws no base line; the control's Paint draws the frame around the display area
    // instead.
    Bar->setDrawBase(false);
    Bar->setExpanding(false);
    Bar->setUsesScrollButtons(!MultiLine);
    // A click on a tab chooses it as the control decides (OnChanging may
    // refuse); the bar itself always shows the control's choice.
    Bar->setFocusPolicy(Qt::NoFocus);
    // Exceptions from OnChanging or OnChange handlers are caught here so they do not leave through
    // Qt's signal dispatch. They go to the application's handler when one is set.
    QObject::connect(Bar, &QTabBar::tabBarClicked, Bar, [this](int index) {
        try {
            // The bar reports -1 for a click that hits no tab.
            if (index >= 0)
                ChooseTab(index);
        } catch (...) {
            if (ApplicationHooks().HandleException)
                ApplicationHooks().HandleException(this);
        }
    });
    // A change the bar makes by itself (keyboard, wheel, its own click handling) is undone. The
    // blocker keeps the reset from emitting currentChanged again and re-entering this handler.
    QObject::connect(Bar, &QTabBar::currentChanged, Bar, [this](int index) {
        if (index != TabIndex) {
            const QSignalBlocker block(Bar);
            Bar->setCurrentIndex(TabIndex);
        }
    });
    // The tabs are filled in before the bar is first shown.
    UpdateTabs();
    Bar->show();
}

void TCustomTabControl::UpdateTabs()
{
    if (!Bar)
        return;
    // addTab, removeTab and setCurrentIndex emit currentChanged; blocking keeps the revert handler
    // quiet during the rebuild.
    const QSignalBlocker block(Bar);
    // tsButtons and tsFlatButtons both give triangular tabs at the top or bottom; the left and
    // right shapes are always rounded.
    switch (TabPosition) {
    case tpBottom:
        Bar->setShape(Style == tsTabs ? QTabBar::RoundedSouth : QTabBar::TriangularSouth);
        break;
    case tpLeft:
        Bar->setShape(QTabBar::RoundedWest);
        break;
    case tpRight:
        Bar->setShape(QTabBar::RoundedEast);
        break;
    default:
        Bar->setShape(Style == tsTabs ? QTabBar::RoundedNorth : QTabBar::TriangularNorth);
        break;
    }
    // The tab count is matched by trimming from the end or appending blank tabs. For example, 5
    // bar tabs with TabCount 3 removes index 4, then index 3. Every text and icon is then set
    // again.
    while (Bar->count() > TabCount())
        Bar->removeTab(Bar->count() - 1);
    while (Bar->count() < TabCount())
        Bar->addTab(QString());
    for (int i = 0; i < TabCount(); ++i) {
        Bar->setTabText(i, WideToQString(TabText(i)));
        // The image index defaults to the tab index. An index outside the list, or no list at all,
        // clears the icon.
        const int image = GetImageIndex(i);
        if (Images && image >= 0 && image < Images->Count())
            Bar->setTabIcon(i, QIcon(QPixmap::fromImage(Images->Picture(image))));
        else
            Bar->setTabIcon(i, QIcon());
    }
    Bar->setCurrentIndex(TabIndex);
    // The bar is placed before Realign because AdjustClientRect reads the bar's geometry through
    // DisplayRect.
    PlaceTabBar();
    Realign();
    Invalidate();
}

void TCustomTabControl::PlaceTabBar()
{
    if (!Bar)
        return;
    const TRect client = GetClientRect();
    const QSize hint = Bar->sizeHint();
    const bool vertical = TabPosition == tpLeft || TabPosition == tpRight;
    // A positive TabHeight wins. Otherwise the bar's size hint across the edge is used: its width
    // for left or right tabs, its height for top or bottom tabs.
    const int thickness = TabHeight > 0 ? TabHeight : vertical ? hint.width() : hint.height();
    switch (TabPosition) {
    case tpBottom:
        // Bottom tabs on a 289x193 client with a hint height of 21 give a bar at (2,172), 285 wide
        // and 21 high.
        Bar->setGeometry(FrameWidth, client.Bottom - thickness, std::max(client.Right - 2 * FrameWidth, 0),
                         thickness);
        break;
    case tpLeft:
        Bar->setGeometry(0, FrameWidth, thickness, std::max(client.Bottom - 2 * FrameWidth, 0));
        break;
    case tpRight:
        Bar->setGeometry(client.Right - thickness, FrameWidth, thickness,
                         std::max(client.Bottom - 2 * FrameWidth, 0));
        break;
    default:
        Bar->setGeometry(FrameWidth, 0, std::max(client.Right - 2 * FrameWidth, 0), thickness);
        break;
    }
}

TRect TCustomTabControl::DisplayRect()
{
    TRect r = GetClientRect();
    if (Bar) {
        const QRect bar = Bar->geometry();
        switch (TabPosition) {
        case tpBottom:
            // QRect right() and bottom() are inclusive, so the top and left cases add 1 to start
            // past the bar. For example, a top bar with bottom() 20 gives Top 21, and 23 after the
            // frame inset.
            r.Bottom = bar.top();
            break;
        case tpLeft:
            r.Left = bar.right() + 1;
            break;
        case tpRight:
            r.Right = bar.left();
            break;
        default:
            r.Top = bar.bottom() + 1;
            break;
        }
    }
    InflateRect(r, -FrameWidth, -FrameWidth);
    // When the control is smaller than the bar plus frame, the clamps leave an empty rectangle
    // instead of a negative one.
    if (r.Right < r.Left)
        r.Right = r.Left;
    if (r.Bottom < r.Top)
        r.Bottom = r.Top;
    return r;
}

void TCustomTabControl::AdjustClientRect(TRect& Rect)
{
    // Aligned children are laid out inside the display area rather than over the tabs.
    Rect = DisplayRect();
}

int TCustomTabControl::IndexOfTabAt(int X, int Y)
{
    if (!Bar)
        return -1;
    // The point is converted from the control's client coordinates into the bar's own coordinates.
    // Points outside the bar give -1 without calling tabAt.
    const QPoint local = Bar->mapFromParent(QPoint(X, Y));
    return Bar->rect().contains(local) ? Bar->tabAt(local) : -1;
}

TRect TCustomTabControl::TabRect(int Index)
{
    if (!Bar || Index < 0 || Index >= Bar->count())
        return TRect();
    const QRect r = Bar->tabRect(Index).translated(Bar->pos());
    // TRect's Right and Bottom lie one past the last pixel, while QRect's are inclusive.
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void TCustomTabControl::SetTabIndex(int Value)
{
    // A layout may give the index before the tabs.
    if (ComponentState & csLoading) {
        // During loading the value is stored unchecked because the tabs may not exist yet;
        // TTabControl::Loaded applies it again afterwards.
        TabIndex = Value;
        return;
    }
    // Any out-of-range value becomes -1. For example, 5 with 3 tabs gives -1.
    if (Value < -1 || Value >= TabCount())
        Value = -1;
    TabIndex = Value;
    if (Bar) {
        const QSignalBlocker block(Bar);
        Bar->setCurrentIndex(Value);
    }
}

void TCustomTabControl::SetTabPosition(TTabPosition Value)
{
    TabPosition = Value;
    UpdateTabs();
}

void TCustomTabControl::SetTabHeight(int Value)
{
    // A negative value clamps to 0, which makes PlaceTabBar use the size hint.
    TabHeight = std::max(Value, 0);
    UpdateTabs();
}

void TCustomTabControl::SetTabWidth(int Value)
{
    TabWidth = std::max(Value, 0);
    UpdateTabs();
}

void TCustomTabControl::SetStyle(TTabStyle Value)
{
    Style = Value;
    UpdateTabs();
}

void TCustomTabControl::SetImages(TImageList* Value)
{
    SetWatched(this, Images, Value);
    UpdateTabs();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // The pointer is cleared when the image list is destroyed, so UpdateTabs never reads it
    // afterwards.
    if (Operation == opRemove && AComponent == Images)
        Images = nullptr;
}

int TCustomTabControl::GetImageIndex(int TabIndex)
{
    int image = TabIndex;
    if (OnGetImageIndex)
        OnGetImageIndex(this, TabIndex, image);
    return image;
}

bool TCustomTabControl::CanChange()
{
    // The change is allowed unless an OnChanging handler sets the flag to false.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomTabControl::ChooseTab(int Index)
{
    // Re-choosing the current tab, an out-of-range index and a tab CanShowTab rejects all return
    // here, before OnChanging is consulted.
    if (Index < 0 || Index >= TabCount() || Index == TabIndex || !CanShowTab(Index))
        return;
    if (!CanChange())
        return;
    SetTabIndex(Index);
    Change();
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        const int index = IndexOfTabAt(X, Y);
        if (index >= 0) {
            // Focus moves before the choice, so it moves even when OnChanging refuses.
            if (CanFocus())
                SetFocus();
            ChooseTab(index);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTabControl::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
    TRect frame = DisplayRect();
    InflateRect(frame, FrameWidth, FrameWidth);
    Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
    Frame3D(canvas, frame, clBtnFace, cl3DDkShadow, 1);
}

void TCustomTabControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE:
        // The base runs first so GetClientRect already has the new size when the bar is placed.
        TCustomControl::Dispatch(Message);
        PlaceTabBar();
        Realign();
        return;
    case CM_DIALOGCHAR:
        // Alt and a tab's hot key choose that tab.
        for (int i = 0; i < TabCount(); ++i)
            if (IsAccel(CharCodeOf(Message), WideToAnsi(TabText(i))) && CanShowTab(i) && CanFocus()) {
                // The key counts as handled even if OnChanging then refuses the tab.
                Message.Result = 1;
                ChooseTab(i);
                return;
            }
        break;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(Message);
        // The bar takes the control's font; the rebuild follows because tab sizes depend on it.
        if (Bar)
            Bar->setFont(Font->ToQFont());
        UpdateTabs();
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

// --------------------------------------------------------------- TTabControl

TTabControl::TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner), Tabs(new TStringList())
{
    Tabs->OnChange = [this](TObject*) {
        // When the list shrinks, the index is clamped. For example, index 4 with 2 strings becomes
        // 1, and an empty list gives -1. The field is written directly, and UpdateTabs then passes
        // it to the bar.
        if (TabIndex >= Tabs->Count())
            TabIndex = Tabs->Count() - 1;
        UpdateTabs();
    };
}

TTabControl::~TTabControl()
{
    // The handler is detached first so no list notification reaches this control while it is being
    // destroyed.
    Tabs->OnChange = nullptr;
    delete Tabs;
}

void TTabControl::SetTabs(TStrings* Value)
{
    // The strings are copied; the list's change handler then rebuilds the tabs.
    Tabs->Assign(Value);
}

int TTabControl::TabCount() const
{
    return Tabs->Count();
}

WideString TTabControl::TabText(int Index)
{
    return AnsiToWide(Tabs->Get(Index));
}

void TTabControl::Loaded()
{
    TCustomTabControl::Loaded();
    // The index stored unchecked while loading is applied again now that the tabs exist, and an
    // out-of-range value becomes -1.
    SetTabIndex(TabIndex);
    UpdateTabs();
}
