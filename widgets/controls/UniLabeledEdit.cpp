/*
 * The labeled edit makes and owns its bound label in the constructor. It re-places the label
 * through LabelPlace whenever the edit's bounds, the position or the spacing change, and the
 * label's own AdjustBounds calls SetLabelPosition so that a resized label moves too. Free
 * notification clears EditLabel when the label goes, and the members that use it check it first.
 * After every message the edit has handled, LabelFollowsEdit gets the label and the message.
 */
#include "widgets/controls/UniLabeledEdit.h"

#include "platform/gui/stdctrls/LabeledEdit.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"

TUniBoundLabel::TUniBoundLabel(TComponent* AOwner) : TUniCustomLabel(AOwner)
{
    // The fixed name and the sub-component state make the label part of the edit; its caption
    // starts as the owner's name.
    SetName("SubLabel");
    SetComponentState(csSubComponent, true);
    if (AOwner)
        SetCaption(AnsiToWide(AOwner->GetName()));
}

void TUniBoundLabel::AdjustBounds()
{
    TUniCustomLabel::AdjustBounds();
    if (auto* edit = qobject_cast<TUniCustomLabeledEdit*>(Owner))
        edit->SetLabelPosition(edit->GetLabelPosition());
}

TUniCustomLabeledEdit::TUniCustomLabeledEdit(TComponent* AOwner) : TUniCustomEdit(AOwner)
{
    SetupInternalLabel();
}

void TUniCustomLabeledEdit::SetupInternalLabel()
{
    if (EditLabel)
        return;
    EditLabel = new TUniBoundLabel(this);
    EditLabel->FreeNotification(this);
    EditLabel->SetFocusControl(this);
}

TPoint TUniCustomLabeledEdit::LabelPlace(TLabelPosition Position, const TRect& Edit, int LabelWidth,
                                         int LabelHeight, int Spacing)
{
    return LabelBesideEdit(Position, Edit, LabelWidth, LabelHeight, Spacing);
}

void TUniCustomLabeledEdit::SetLabelPosition(TLabelPosition Value)
{
    if (!EditLabel)
        return;
    // Without a label, the new position is not kept.
    LabelPosition = Value;
    const TPoint p =
        LabelPlace(Value, BoundsRect(), EditLabel->GetWidth(), EditLabel->GetHeight(), LabelSpacing);
    EditLabel->SetBounds(p.X, p.Y, EditLabel->GetWidth(), EditLabel->GetHeight());
}

void TUniCustomLabeledEdit::SetLabelSpacing(int Value)
{
    LabelSpacing = Value;
    SetLabelPosition(LabelPosition);
}

void TUniCustomLabeledEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The base call comes first, so BoundsRect already holds the new bounds when the label is
    // placed.
    TUniCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    SetLabelPosition(LabelPosition);
}

void TUniCustomLabeledEdit::SetParent(TWinControl* AParent)
{
    TUniCustomEdit::SetParent(AParent);
    if (!EditLabel)
        return;
    EditLabel->SetParent(AParent);
    EditLabel->SetVisible(true);
}

void TUniCustomLabeledEdit::SetName(const AnsiString& NewName)
{
    const AnsiString old = GetName();
    const bool designing = ComponentState & csDesigning;
    if (designing && EditLabel) {
        const WideString text = EditLabel->GetCaption();
        // At design time, a caption that is empty or equals the old name (ignoring case) follows
        // the rename: with the old name LabeledEdit1 and the caption labelededit1, renaming to
        // NameEdit makes the caption NameEdit.
        if (text.empty() || SameText(WideToAnsi(text), old))
            EditLabel->SetCaption(AnsiToWide(NewName));
    }
    TUniCustomEdit::SetName(NewName);
    if (designing)
        SetText(WideString());
}

void TUniCustomLabeledEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TUniCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == EditLabel)
        EditLabel = nullptr;
}

void TUniCustomLabeledEdit::Dispatch(TMessage& Message)
{
    TUniCustomEdit::Dispatch(Message);
    LabelFollowsEdit(EditLabel, this, Message.Msg);
}
