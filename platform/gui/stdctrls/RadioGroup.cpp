/*
 * Keeps a radio group's buttons in step with its Items list. SetButtonCount creates or deletes one
 * TGroupButton per line, UpdateButtons gives them captions and checks the selected one, and
 * ArrangeButtons places them in columns. A button's click reaches ButtonClick, which stores that
 * button's index as ItemIndex and runs the group's Click. While Reading is set during ReadState,
 * item changes and layout are held back, and ReadState rebuilds the buttons once at its end.
 * Updating makes ButtonClick ignore clicks while UpdateButtons checks a button itself.
 */
#include "platform/gui/stdctrls/RadioGroup.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>

// -------------------------------------------------------------- TGroupButton

TGroupButton::TGroupButton(TCustomRadioGroup* Group) : TRadioButton(Group)
{
    // The button adds itself to the group's list at construction, so the order of Buttons follows
    // the order of creation, which SetButtonCount makes the order of Items.
    Group->Buttons.push_back(this);
    // Hidden until ArrangeButtons gives it bounds and shows it.
    Visible = false;
    SetEnabled(Group->GetEnabled());
    SetParentShowHint(false);
    OnClick = [Group](TObject* Sender) { Group->ButtonClick(Sender); };
    SetParent(Group);
}

TGroupButton::~TGroupButton()
{
    // Taking itself out of the list is what lets SetButtonCount's loop, which deletes
    // Buttons.back(), shrink the vector.
    if (auto* group = qobject_cast<TCustomRadioGroup*>(Owner))
        std::erase(group->Buttons, this);
}

void TGroupButton::Dispatch(TMessage& Message)
{
    if (Message.Msg != CN_COMMAND) {
        TRadioButton::Dispatch(Message);
        return;
    }
    if (InClick)
        return;
    // InClick drops a command that arrives while another is being handled. The catch passes any
    // exception to ApplicationHandleException instead of rethrowing it, so InClick is cleared on
    // every path.
    InClick = true;
    try {
        auto* group = qobject_cast<TCustomRadioGroup*>(Parent);
        const WORD code = Message.WParamHi();
        // Only clicks and double clicks pass to the base, and only while the group allows changes;
        // every other notification is dropped.
        if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && group && group->CanModify())
            TRadioButton::Dispatch(Message);
    } catch (...) {
        ApplicationHandleException(this);
    }
    InClick = false;
}

void TGroupButton::KeyPress(char& Key)
{
    TRadioButton::KeyPress(Key);
    if (auto* group = qobject_cast<TCustomRadioGroup*>(Parent)) {
        group->KeyPress(Key);
        // After the group has seen the key, backspace and space are cancelled while the group may
        // not be changed.
        if ((Key == 8 || Key == ' ') && !group->CanModify())
            Key = 0;
    }
}

void TGroupButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TRadioButton::KeyDown(Key, Shift);
    if (auto* group = qobject_cast<TCustomRadioGroup*>(Parent))
        group->KeyDown(Key, Shift);
}

// --------------------------------------------------------- TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), Items(new TStringList)
{
    // Assigned rather than added to, so these two flags are the whole style.
    ControlStyle = csSetCaption | csDoubleClicks;
    Items->OnChange = [this](TObject* Sender) { ItemsChange(Sender); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // Deletes every button while Buttons is still intact, since each button's destructor erases
    // itself from it.
    SetButtonCount(0);
    // Unhooked before the delete, so nothing Items does while it is destroyed can reach
    // ItemsChange.
    Items->OnChange = nullptr;
    delete Items;
}

TRadioButton* TCustomRadioGroup::GetButton(int Index) const
{
    // Negative or too-large indexes give nullptr.
    return Index >= 0 && Index < int(Buttons.size()) ? Buttons[size_t(Index)] : nullptr;
}

void TCustomRadioGroup::GetChildren(TGetChildProc, TComponent*)
{
    // The buttons come from Items; a layout never holds them.
}

void TCustomRadioGroup::ReadState(TReader* Reader)
{
    // While the flag is set, SetItemIndex stores values unchecked and layout is skipped, so
    // streamed properties may come in any order. The flag is cleared before a failure is rethrown.
    Reading = true;
    try {
        TCustomGroupBox::ReadState(Reader);
    } catch (...) {
        Reading = false;
        throw;
    }
    Reading = false;
    UpdateButtons();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    ArrangeButtons();
}

void TCustomRadioGroup::SetItemIndex(int Value)
{
    if (Reading) {
        ItemIndex = Value;
        return;
    }
    // Example: with 3 buttons, 7 becomes 2 and -5 becomes -1; with no buttons every value becomes
    // -1.
    Value = std::clamp(Value, -1, int(Buttons.size()) - 1);
    if (ItemIndex == Value)
        return;
    // The old button is unchecked before the new one is checked, so no two stay checked.
    if (ItemIndex >= 0)
        Buttons[size_t(ItemIndex)]->SetCheckedState(false);
    ItemIndex = Value;
    if (ItemIndex >= 0)
        Buttons[size_t(ItemIndex)]->SetCheckedState(true);
}

void TCustomRadioGroup::SetColumns(int Value)
{
    // Example: 0 becomes 1 and 20 becomes 16.
    Value = std::clamp(Value, 1, 16);
    if (Columns == Value)
        return;
    Columns = Value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::SetButtonCount(int Value)
{
    // Each constructor adds a button and each delete removes one through the destructor, so both
    // loops end at Value; a negative Value deletes every button.
    while (int(Buttons.size()) < Value)
        new TGroupButton(this);
    while (int(Buttons.size()) > Value)
        delete Buttons.back();
}

void TCustomRadioGroup::UpdateButtons()
{
    SetButtonCount(Items->Count());
    for (size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i]->SetCaption(Items->Strings(int(i)));
    // Keeps ItemIndex within the buttons; with none it becomes -1.
    if (ItemIndex >= int(Buttons.size()))
        ItemIndex = int(Buttons.size()) - 1;
    if (ItemIndex >= 0) {
        Updating = true;
        Buttons[size_t(ItemIndex)]->SetCheckedState(true);
        Updating = false;
    }
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ArrangeButtons()
{
    if (Buttons.empty() || Reading)
        return;
    const int textHeight = FontLineHeight(*Font);
    const int count = int(Buttons.size());
    // Rounds up. For example, 5 buttons in 2 columns give 3 per column: 0..2 in the first column
    // and 3..4 in the second.
    const int perColumn = (count + Columns - 1) / Columns;
    // Trace: Width 210, Height 100, textHeight 15, 5 buttons, Columns 2 give buttonWidth 100, free
    // 80, buttonHeight 26 and topMargin 15+1+1 = 17, so button 4 goes to x 108, y 43.
    const int buttonWidth = (Width - 10) / Columns;
    const int free = Height - textHeight - 5;
    const int buttonHeight = free / perColumn;
    const int topMargin = textHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
        TGroupButton* b = Buttons[size_t(i)];
        b->SetBounds((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                     buttonWidth, buttonHeight);
        b->SetVisible(true);
    }
}

void TCustomRadioGroup::ButtonClick(TObject* Sender)
{
    // Ignores the click while UpdateButtons checks the selected button.
    if (Updating)
        return;
    auto it = std::find(Buttons.begin(), Buttons.end(), Sender);
    // The field is set directly, so no button's checked state changes here; a sender not in
    // Buttons gives -1.
    ItemIndex = it == Buttons.end() ? -1 : int(it - Buttons.begin());
    TControl::Changed();
    Click();
}

void TCustomRadioGroup::ItemsChange(TObject*)
{
    // During streaming, ReadState rebuilds the buttons once it ends.
    if (Reading)
        return;
    // Example: with 4 items and ItemIndex 3, cutting Items to 2 lines makes ItemIndex 1.
    if (ItemIndex >= Items->Count())
        ItemIndex = Items->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        TCustomGroupBox::Dispatch(Message);
        for (TGroupButton* b : Buttons)
            b->SetEnabled(Enabled);
        break;
    case CM_FONTCHANGED:
        TCustomGroupBox::Dispatch(Message);
        // The layout depends on the font's line height and on the group's size, so a font change
        // and a resize both rearrange the buttons.
        ArrangeButtons();
        break;
    case WM_SIZE:
        TCustomGroupBox::Dispatch(Message);
        ArrangeButtons();
        break;
    default:
        TCustomGroupBox::Dispatch(Message);
        break;
    }
}
