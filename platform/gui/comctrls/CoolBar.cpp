/*
 * Lays out a bar of bands in rows, each band optionally holding a windowed control. The bands live
 * in a TCoolBands collection the bar owns; band setters call Changed(true), and TCoolBands::Update
 * runs LayoutBands after the collection's own update. LayoutBands computes one rectangle per band
 * into Layout, fits each band's control inside it after the grip, and with AutoSize leaves the
 * bar's thickness to CanAutoSize. Windowed controls added to or removed from the bar gain or lose
 * a band through CM_CONTROLLISTCHANGE, and after loading every windowed child without a band gets
 * one.
 */
#include "platform/gui/comctrls/CoolBar.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>

namespace {

// The handle a movable band is grabbed by, and the bar's edge.
constexpr int GripSize = 10;
// The gap at both ends of each row, before the first row and after the last.
constexpr int EdgeSize = 2;

} // namespace

// ---------------------------------------------------------------- TCoolBand

TCoolBand::TCoolBand(TCollection* Collection) : TCollectionItem(Collection) {}

TCoolBar* TCoolBand::CoolBar() const
{
    // A band outside any collection has no bar.
    auto* bands = static_cast<TCoolBands*>(GetCollection());
    return bands ? bands->CoolBar() : nullptr;
}

void TCoolBand::SetControl(TWinControl* Value)
{
    if (Control == Value)
        return;
    // A control belongs to one band at most: the band holding it lets it go first. That field is
    // set directly, so the other band gets no Changed.
    if (Value)
        if (auto* bands = static_cast<TCoolBands*>(GetCollection()))
            if (TCoolBand* other = bands->FindBand(Value))
                other->Control = nullptr;
    Control = Value;
    TCoolBar* bar = CoolBar();
    // While loading, the control's parent comes from the layout itself.
    if (Value && bar && Value->GetParent() != bar && !(bar->ComponentState & csLoading))
        Value->SetParent(bar);
    Changed(true);
}

void TCoolBand::SetMinHeight(int Value)
{
    MinHeight = std::max(Value, 0);
    Changed(true);
}

void TCoolBand::SetMinWidth(int Value)
{
    MinWidth = std::max(Value, 0);
    Changed(true);
}

void TCoolBand::SetWidth(int Value)
{
    Width = std::max(Value, 0);
    Changed(true);
}

void TCoolBand::SetBreak(bool Value)
{
    Break = Value;
    Changed(true);
}

void TCoolBand::SetVisible(bool Value)
{
    Visible = Value;
    Changed(true);
}

void TCoolBand::SetFixedSize(bool Value)
{
    FixedSize = Value;
    Changed(true);
}

bool TCoolBand::Showing() const
{
    // A hidden band, or a band whose control is hidden, takes no room in the layout; a band
    // without a control shows when Visible.
    return Visible && (!Control || Control->GetVisible());
}

void TCoolBand::Assign(TPersistent* Source)
{
    auto* band = qobject_cast<TCoolBand*>(Source);
    if (!band) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Fields are copied directly, without SetControl's reparenting, then laid out once.
    Control = band->Control;
    MinHeight = band->MinHeight;
    MinWidth = band->MinWidth;
    Width = band->Width;
    Break = band->Break;
    Visible = band->Visible;
    FixedSize = band->FixedSize;
    Text = band->Text;
    ImageIndex = band->ImageIndex;
    Changed(true);
}

// --------------------------------------------------------------- TCoolBands

TCoolBands::TCoolBands(TCoolBar* CoolBar)
    : TCollection(&TCoolBand::staticMetaObject, FactoryOf<TCoolBand>(), CoolBar), Bar(CoolBar)
{
}

TCoolBand* TCoolBands::FindBand(const TControl* Control) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetControl() == Control)
            return Items(i);
    return nullptr;
}

void TCoolBands::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    Bar->LayoutBands();
}

// ----------------------------------------------------------------- TCoolBar

TCoolBar::TCoolBar(TComponent* AOwner) : TCustomControl(AOwner), Bands(new TCoolBands(this))
{
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
    Width = 150;
    Height = 75;
    Align = alTop;
    Color = clBtnFace;
    ParentColor = false;
}

TCoolBar::~TCoolBar()
{
    // Bands is set to null after the delete, so LayoutBands and Dispatch, which check it, leave it
    // alone from then on.
    Destroying();
    delete Bands;
    Bands = nullptr;
}

void TCoolBar::SetVertical(bool Value)
{
    Vertical = Value;
    LayoutBands();
}

void TCoolBar::SetBandBorderStyle(TBorderStyle Value)
{
    BandBorderStyle = Value;
    LayoutBands();
}

void TCoolBar::SetAutoSize(bool Value)
{
    TCustomControl::SetAutoSize(Value);
    LayoutBands();
}

TRect TCoolBar::BandRect(int Index)
{
    // Out of range gives an empty rectangle, which Paint skips.
    return Index >= 0 && Index < int(Layout.size()) ? Layout[size_t(Index)] : TRect();
}

void TCoolBar::AlignControls(TControl* AControl, TRect& Rect)
{
    (void)AControl;
    (void)Rect;
    // The usual alignment is not used; bands place the controls.
    LayoutBands();
}

void TCoolBar::Loaded()
{
    TCustomControl::Loaded();
    // Controls of the layout that no band names get one each.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* win = dynamic_cast<TWinControl*>(Controls(i)); win && !Bands->FindBand(win))
            Bands->Add()->SetControl(win);
    LayoutBands();
}

void TCoolBar::LayoutBands()
{
    // LayingOut stops re-entry while controls are moved and the bar resized.
    if (!Bands || LayingOut || (ComponentState & (csLoading | csDestroying)))
        return;
    LayingOut = true;
    const TRect client = GetClientRect();
    // The room along one row, a bar 150 wide giving 146.
    const int length = (Vertical ? client.Height() : client.Width()) - 2 * EdgeSize;
    Layout.assign(size_t(Bands->Count()), TRect());
    // Rows of the bands that take room. A band that would reach past the end
    // of its row starts a new one, so that no tool bar is cut off.
    auto bandSize = [this](const TCoolBand* band) {
        const int grip = FixedSize || band->GetFixedSize() ? 0 : GripSize;
        return std::max(band->GetWidth(), band->GetMinWidth() + grip);
    };
    std::vector<std::vector<int>> rows;
    int used = 0;
    for (int i = 0; i < Bands->Count(); ++i) {
        const TCoolBand* band = Bands->Items(i);
        if (!band->Showing())
            continue;
        const int size = bandSize(band);
        // A band starts a new row when the row is full, yet a band bigger than the whole row still
        // stays alone on a row of its own, as the test needs a non-empty row. With room 146 and
        // bands of 80, 50 and 30, the third makes 160 and moves down.
        if (rows.empty() || band->GetBreak() || (!rows.back().empty() && used + size > length)) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += size;
    }
    int across = EdgeSize;
    for (const std::vector<int>& row : rows) {
        int thickness = 0;
        for (int i : row) {
            const TCoolBand* band = Bands->Items(i);
            const TWinControl* control = band->GetControl();
            const int own = control ? (Vertical ? control->GetWidth() : control->GetHeight()) : 0;
            // A row is as thick as the biggest minimum height or control size across it.
            thickness = std::max({thickness, band->GetMinHeight(), own});
        }
        int along = EdgeSize;
        for (size_t n = 0; n < row.size(); ++n) {
            TCoolBand* band = Bands->Items(row[n]);
            const int grip = FixedSize || band->GetFixedSize() ? 0 : GripSize;
            int size = bandSize(band);
            // The last band of a row reaches to the end.
            if (n + 1 == row.size())
                size = std::max(size, length + EdgeSize - along);
            const TRect r =
                Vertical ? Bounds(across, along, thickness, size) : Bounds(along, across, size, thickness);
            Layout[size_t(row[n])] = r;
            if (TWinControl* control = band->GetControl()) {
                const int own = Vertical ? control->GetWidth() : control->GetHeight();
                // The control keeps its own thickness when that is smaller than the row's; zero or
                // larger takes the row's.
                const int thick = std::min(own > 0 ? own : thickness, thickness);
                if (Vertical)
                    control->SetBounds(r.Left, r.Top + grip, thick, std::max(r.Height() - grip, 0));
                else
                    control->SetBounds(r.Left + grip, r.Top, std::max(r.Width() - grip, 0), thick);
            }
            along += size;
        }
        across += thickness;
    }
    // -1 when no band shows, so CanAutoSize leaves the size as it is.
    RowsExtent = rows.empty() ? -1 : across + EdgeSize;
    if (AutoSize && RowsExtent >= 0)
        AdjustSize();
    LayingOut = false;
    Invalidate();
}

bool TCoolBar::CanAutoSize(int& NewWidth, int& NewHeight)
{
    if (RowsExtent < 0)
        return true;
    // The non-client margins are added, so the client area just holds the rows.
    const TRect nc = NonClientMargins();
    if (Vertical)
        NewWidth = RowsExtent + nc.Left + nc.Right;
    else
        NewHeight = RowsExtent + nc.Top + nc.Bottom;
    return true;
}

void TCoolBar::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
    for (int i = 0; i < Bands->Count(); ++i) {
        TRect r = BandRect(i);
        if (r.Width() <= 0 || r.Height() <= 0)
            continue;
        if (BandBorderStyle == bsSingle)
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
        // Fixed bands, or a fixed bar, have no grip and so no grip lines.
        if (!FixedSize && !Bands->Items(i)->GetFixedSize()) {
            // The grip: two raised lines across the band's start.
            canvas->Pen->SetColor(clBtnShadow);
            if (Vertical) {
                canvas->MoveTo(r.Left + 2, r.Top + 3);
                canvas->LineTo(r.Right - 2, r.Top + 3);
            } else {
                canvas->MoveTo(r.Left + 3, r.Top + 2);
                canvas->LineTo(r.Left + 3, r.Bottom - 2);
            }
        }
    }
}

void TCoolBar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_CONTROLLISTCHANGE: {
        // WParam carries the control; a nonzero LParam means it was added, zero that it was
        // removed.
        auto* control = reinterpret_cast<TControl*>(Message.WParam);
        if (!(ComponentState & (csLoading | csDestroying)) && Bands) {
            if (Message.LParam) {
                auto* win = dynamic_cast<TWinControl*>(control);
                if (win && !Bands->FindBand(win)) {
                    TCoolBand* band = Bands->Add();
                    // The band's minimum is the control's size across the row at this moment; it
                    // is set directly, so no layout runs here.
                    band->MinHeight = Vertical ? win->GetWidth() : win->GetHeight();
                    band->Control = win;
                }
            } else if (TCoolBand* band = Bands->FindBand(control)) {
                // The band lets go of the control before it is deleted.
                band->Control = nullptr;
                delete band;
            }
        }
        break;
    }
    case WM_SIZE:
        // The base handles the size first so the client rectangle is already new, and the return
        // keeps the base from running twice.
        TCustomControl::Dispatch(Message);
        LayoutBands();
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}
