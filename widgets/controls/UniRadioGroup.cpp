/*
 * A radio group whose buttons mirror the lines of Items. Each TUniGroupButton adds itself to the
 * group's Buttons in its constructor and removes itself in its destructor, so SetButtonCount only
 * has to create or delete buttons. A change of Items rebuilds the captions and re-places the
 * buttons through ArrangeButtons. A click reaches ButtonClick, which sets ItemIndex and calls
 * Click. While ReadState runs, LoadingFromResource holds back index clamping and button work until
 * the read ends.
 */
#include "widgets/controls/UniRadioGroup.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

// ---------------------------------------------------------------- buttons

TUniGroupButton::TUniGroupButton(TUniCustomRadioGroup* RadioGroup)
    : TUniRadioButton(RadioGroup), Group(RadioGroup)
{
    Group->Buttons.push_back(this);
    // The button stays hidden until ArrangeButtons gives it a place.
    SetVisible(false);
    SetEnabled(Group->GetEnabled());
    SetParentShowHint(false);
    OnClick = [group = Group](TObject* Sender) { group->ButtonClick(Sender); };
    SetParent(Group);
}

TUniGroupButton::~TUniGroupButton()
{
    auto& list = Group->Buttons;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TUniGroupButton::Dispatch(TMessage& Message)
{
    if (Message.Msg != CN_COMMAND) {
        TUniRadioButton::Dispatch(Message);
        return;
    }
    const WORD code = Message.WParamHi();
    // Only clicks count; they are never re-entered and are dropped while CanModify is false, so
    // the check stays as it is.
    if ((code != BN_CLICKED && code != BN_DOUBLECLICKED) || InCommand || !Group->CanModify())
        return;
    InCommand = true;
    // InCommand is reset on both paths, and an exception is reported rather than passed on.
    try {
        TUniRadioButton::Dispatch(Message);
    } catch (...) {
        InCommand = false;
        ApplicationHandleException(this);
        return;
    }
    InCommand = false;
}

void TUniGroupButton::KeyPress(char& Key)
{
    TUniRadioButton::KeyPress(Key);
    Group->KeyPress(Key);
    // Backspace (8) and space are dropped when the group refuses changes.
    if ((Key == 8 || Key == ' ') && !Group->CanModify())
        Key = 0;
}

void TUniGroupButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TUniRadioButton::KeyDown(Key, Shift);
    Group->KeyDown(Key, Shift);
}

// ------------------------------------------------------------------ group

TUniCustomRadioGroup::TUniCustomRadioGroup(TComponent* AOwner) : TUniCustomGroupBox(AOwner)
{
    ControlStyle = csSetCaption | csDoubleClicks;
    Items = new TUniStringList();
    Items->OnChange = [this](TObject* Sender) { ItemsChange(Sender); };
}

TUniCustomRadioGroup::~TUniCustomRadioGroup()
{
    // The buttons go before Items, and OnChange is cleared before the list is deleted.
    SetButtonCount(0);
    Items->OnChange = nullptr;
    delete Items;
}

void TUniCustomRadioGroup::SetItemIndex(int Value)
{
    if (LoadingFromResource) {
        ItemIndex = Value;
        return;
    }
    // With 3 buttons, 7 becomes 2 and -5 becomes -1; with no buttons, every value becomes -1.
    Value = std::clamp(Value, -1, ButtonCount() - 1);
    if (Value == ItemIndex)
        return;
    // After a read, the old index may be out of range.
    if (ItemIndex >= 0 && ItemIndex < ButtonCount())
        Buttons[size_t(ItemIndex)]->SetCheckedState(false);
    ItemIndex = Value;
    if (ItemIndex >= 0)
        Buttons[size_t(ItemIndex)]->SetCheckedState(true);
}

void TUniCustomRadioGroup::SetColumns(int Value)
{
    Value = std::clamp(Value, 1, 16);
    if (Value == Columns)
        return;
    Columns = Value;
    ArrangeButtons();
    Invalidate();
}

void TUniCustomRadioGroup::ItemsChange(TObject*)
{
    if (LoadingFromResource)
        return;
    // A shrunk list pulls the index to its last item, or to -1 when the list is empty.
    if (ItemIndex >= Items->Count())
        ItemIndex = Items->Count() - 1;
    UpdateButtons();
}

void TUniCustomRadioGroup::SetButtonCount(int Value)
{
    // Construction and destruction update Buttons, so these loops end.
    while (ButtonCount() < Value)
        new TUniGroupButton(this);
    while (ButtonCount() > Value)
        delete Buttons.back();
}

void TUniCustomRadioGroup::UpdateButtons()
{
    SetButtonCount(Items->Count());
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons[size_t(i)]->SetCaption(Items->Get(i));
    if (ItemIndex >= 0 && ItemIndex < ButtonCount()) {
        // ButtonClick ignores any click that this check causes.
        CheckingButton = true;
        Buttons[size_t(ItemIndex)]->SetCheckedState(true);
        CheckingButton = false;
    }
    ArrangeButtons();
    Invalidate();
}

TUniCustomRadioGroup::TArrangement TUniCustomRadioGroup::Arrange(int Count, int Columns, int Width,
                                                                 int Height, int TextHeight)
{
    TArrangement a{};
    // Count 5, Columns 2, Width 210, Height 100 and TextHeight 13 give 3 per column, width 100,
    // free 82, height 27 and top margin 14. Count and Columns are at least 1 here.
    a.ButtonsPerCol = (Count + Columns - 1) / Columns;
    a.ButtonWidth = (Width - 10) / Columns;
    const int free = Height - TextHeight - 5;
    a.ButtonHeight = free / a.ButtonsPerCol;
    a.TopMargin = TextHeight + 1 + (free % a.ButtonsPerCol) / 2;
    return a;
}

void TUniCustomRadioGroup::ArrangeButtons()
{
    if (ButtonCount() == 0 || LoadingFromResource)
        return;
    // The text metrics of the group's font, as on the screen.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.Font->Assign(Font);
    canvas.SetImage(&scratch);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.GetHandle(), &metrics);
    canvas.SetImage(nullptr);
    const TArrangement a = Arrange(ButtonCount(), Columns, Width, Height, metrics.tmHeight);
    for (int i = 0; i < ButtonCount(); ++i) {
        TUniGroupButton* button = Buttons[size_t(i)];
        // Columns fill top to bottom: button 4, at 3 per column, sits in column 1, row 1, at left
        // 108 and top 41 in the example above.
        int left = (i / a.ButtonsPerCol) * a.ButtonWidth + 8;
        // The position is mirrored from the client width.
        if (button->UseRightToLeftAlignment())
            left = GetClientWidth() - left - a.ButtonWidth;
        button->SetBounds(left, (i % a.ButtonsPerCol) * a.ButtonHeight + a.TopMargin, a.ButtonWidth,
                          a.ButtonHeight);
        button->SetVisible(true);
    }
}

void TUniCustomRadioGroup::ButtonClick(TObject* Sender)
{
    if (CheckingButton)
        return;
    // A sender that is not in Buttons is ignored.
    const auto it = std::find(Buttons.begin(), Buttons.end(), Sender);
    if (it == Buttons.end())
        return;
    ItemIndex = int(it - Buttons.begin());
    Click();
}

void TUniCustomRadioGroup::ReadState(TReader* Reader)
{
    // The flag is reset on failure too; after a read, the buttons are built from what was read.
    LoadingFromResource = true;
    try {
        TUniCustomGroupBox::ReadState(Reader);
    } catch (...) {
        LoadingFromResource = false;
        throw;
    }
    LoadingFromResource = false;
    UpdateButtons();
}

void TUniCustomRadioGroup::Loaded()
{
    TUniCustomGroupBox::Loaded();
    ArrangeButtons();
}

void TUniCustomRadioGroup::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // The buttons follow the group's enabled state, and font and size changes re-place them after
    // the base handling.
    case CM_ENABLEDCHANGED:
        TUniCustomGroupBox::Dispatch(Message);
        for (TUniGroupButton* b : Buttons)
            b->SetEnabled(GetEnabled());
        break;
    case CM_FONTCHANGED:
        TUniCustomGroupBox::Dispatch(Message);
        ArrangeButtons();
        break;
    case WM_SIZE:
        TUniCustomGroupBox::Dispatch(Message);
        ArrangeButtons();
        break;
    default:
        TUniCustomGroupBox::Dispatch(Message);
        break;
    }
}
