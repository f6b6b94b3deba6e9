/*
 * Implements an up-down control as two auto-repeating arrow buttons, registered as the
 * "msctls_updown32" window class, whose clicks come back to Click through the window handle.
 * Position is held inside the range between Min and Max, whichever order they are in. It is read
 * back from the associate control's text when that text parses inside the range, and written to
 * the associate with optional thousands separators. The control places itself against the
 * associate's left or right edge at the associate's height; Click asks OnChanging before moving
 * and then tells OnClick.
 */
#include "platform/gui/comctrls/UpDown.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/controls/WatchedComponent.h"

#include <QBoxLayout>
#include <QToolButton>

#include <algorithm>
#include <cctype>

namespace {

QWidget* CreateUpDownWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    auto* box = new QWidget(parent);
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [name, arrow, button] :
         {std::tuple{"Up", Qt::UpArrow, btNext}, std::tuple{"Down", Qt::DownArrow, btPrev}}) {
        auto* b = new QToolButton(box);
        b->setObjectName(name);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
        const TUDBtnType which = button;
        // The lambda captures the handle rather than the control, so WithControl looks the control
        // up when the click happens.
        QObject::connect(b, &QToolButton::clicked, b, [h, which] {
            WithControl<TCustomUpDown>(h, [which](TCustomUpDown* c) { c->Click(which); });
        });
    }
    return box;
}

// The number an associate shows ("1,000" with Thousands); false when none.
bool ParsePosition(const AnsiString& text, int& value)
{
    AnsiString digits;
    // Commas and spaces are dropped, so "1,000" and "1 000" both read as 1000.
    for (char c : text)
        if (c != ',' && c != ' ')
            digits += c;
    if (digits.empty())
        return false;
    size_t i = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    // A lone sign leaves no digits to read.
    if (i == digits.size())
        return false;
    for (size_t j = i; j < digits.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(digits[j])))
            return false;
    try {
        // stoi throws for digits beyond int's range, such as "99999999999", and that case reports
        // false.
        value = std::stoi(digits);
    } catch (...) {
        return false;
    }
    return true;
}

AnsiString PositionText(int value, bool thousands)
{
    // The value is widened before llabs so that the magnitude of the smallest int still fits.
    const AnsiString digits = std::to_string(std::llabs(static_cast<long long>(value)));
    AnsiString text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits left, counting
        // itself: "1234567" gets commas at i=1 (6 left) and i=4 (3 left), giving "1,234,567".
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace

TCustomUpDown::TCustomUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 16;
    Height = 24;
}

void TCustomUpDown::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    RegisterCommonControlClass("msctls_updown32", CreateUpDownWidget);
    CreateSubClass(Params, "msctls_updown32");
}

void TCustomUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateWidget();
    PlaceBesideAssociate();
}

void TCustomUpDown::UpdateWidget()
{
    QWidget* box = WidgetOf(WindowHandle());
    if (!box)
        return;
    if (auto* layout = qobject_cast<QBoxLayout*>(box->layout()))
        layout->setDirection(Orientation == udVertical ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    if (auto* up = box->findChild<QToolButton*>("Up"))
        up->setArrowType(Orientation == udVertical ? Qt::UpArrow : Qt::RightArrow);
    if (auto* down = box->findChild<QToolButton*>("Down"))
        down->setArrowType(Orientation == udVertical ? Qt::DownArrow : Qt::LeftArrow);
}

void TCustomUpDown::SetAssociate(TWinControl* Value)
{
    SetWatched(this, Associate, Value);
    // Clearing the associate leaves the placement and the associate's old text as they are.
    if (!Value)
        return;
    if (!(ComponentState & csLoading)) {
        PlaceBesideAssociate();
        ShowPositionInAssociate();
    }
}

void TCustomUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // Dropping the pointer here keeps Associate from naming a freed control.
    if (Operation == opRemove && AComponent == Associate)
        Associate = nullptr;
}

void TCustomUpDown::SetAlignButton(TUDAlignButton Value)
{
    AlignButton = Value;
    PlaceBesideAssociate();
}

void TCustomUpDown::SetOrientation(TUDOrientation Value)
{
    Orientation = Value;
    UpdateWidget();
}

void TCustomUpDown::SetMin(int Value)
{
    Min = Value;
    // Taking min and max keeps the clamp valid when Min is set above Max.
    Position = std::clamp(Position, std::min(Min, Max), std::max(Min, Max));
}

void TCustomUpDown::SetMax(int Value)
{
    Max = Value;
    Position = std::clamp(Position, std::min(Min, Max), std::max(Min, Max));
}

int TCustomUpDown::GetPosition()
{
    int value = 0;
    // Text that fails to parse or lies outside the range keeps the stored Position.
    if (Associate && ParsePosition(Associate->GetText(), value) && value >= std::min(Min, Max) &&
        value <= std::max(Min, Max))
        Position = value;
    return Position;
}

void TCustomUpDown::SetPosition(int Value)
{
    Position = std::clamp(Value, std::min(Min, Max), std::max(Min, Max));
    if (!(ComponentState & csLoading))
        ShowPositionInAssociate();
}

void TCustomUpDown::PlaceBesideAssociate()
{
    // Placement only works for a sibling, because the bounds are read and set in the parent's
    // coordinates.
    if (!Associate || Associate->GetParent() != Parent || (ComponentState & csLoading))
        return;
    const int left =
        AlignButton == udRight ? Associate->GetLeft() + Associate->GetWidth() : Associate->GetLeft() - Width;
    SetBounds(left, Associate->GetTop(), Width, Associate->GetHeight());
}

void TCustomUpDown::ShowPositionInAssociate()
{
    if (Associate)
        Associate->SetText(PositionText(Position, Thousands));
}

bool TCustomUpDown::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TCustomUpDown::Click(TUDBtnType Button)
{
    const int low = std::min(Min, Max), high = std::max(Min, Max);
    // With Min 0, Max 10, Increment 3 and position 9, btNext gives 12, which becomes 0 with Wrap
    // and 10 without.
    int next = GetPosition() + (Button == btNext ? Increment : -Increment);
    if (next > high)
        next = Wrap ? low : high;
    else if (next < low)
        next = Wrap ? high : low;
    // At a limit without Wrap, the value does not move, so OnChanging is not asked, but OnClick
    // still fires.
    if (next != Position && CanChange()) {
        Position = next;
        ShowPositionInAssociate();
    }
    if (OnClick)
        OnClick(this, Button);
}
