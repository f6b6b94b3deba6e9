#include "platform/gui/stdctrls/LabeledEdit.h"

TBoundLabel::TBoundLabel(TCustomLabeledEdit* Edit) : TCustomLabel(Edit), Edit(Edit)
{
    SetName("SubLabel");
}

void TBoundLabel::AdjustBounds()
{
    TCustomLabel::AdjustBounds();
    // A new size (a new caption) moves the label beside its edit again.
    if (Edit && !(Edit->ComponentState & (csLoading | csDestroying)))
        Edit->PlaceLabel();
}

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), EditLabel(new TBoundLabel(this))
{
    EditLabel->FreeNotification(this);
    EditLabel->SetFocusControl(this);
}

TCustomLabeledEdit::~TCustomLabeledEdit()
{
    // The label belongs to the edit and goes with it, out of its parent first.
    if (EditLabel) {
        EditLabel->RemoveFreeNotification(this);
        delete EditLabel;
        EditLabel = nullptr;
    }
}

void TCustomLabeledEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == EditLabel)
        EditLabel = nullptr;
}

void TCustomLabeledEdit::SetLabelPosition(TLabelPosition Value)
{
    LabelPosition = Value;
    PlaceLabel();
}

void TCustomLabeledEdit::SetLabelSpacing(int Value)
{
    LabelSpacing = Value;
    PlaceLabel();
}

void TCustomLabeledEdit::SetParent(TWinControl* AParent)
{
    TCustomEdit::SetParent(AParent);
    if (EditLabel) {
        EditLabel->SetParent(AParent);
        EditLabel->SetVisible(GetVisible());
        PlaceLabel();
    }
}

void TCustomLabeledEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceLabel();
}

void TCustomLabeledEdit::Loaded()
{
    TCustomEdit::Loaded();
    PlaceLabel();
}

void TCustomLabeledEdit::PlaceLabel()
{
    if (!EditLabel || (ComponentState & csLoading))
        return;
    const int w = EditLabel->GetWidth(), h = EditLabel->GetHeight();
    int x = Left, y = Top;
    switch (LabelPosition) {
    case lpAbove:
        y = Top - h - LabelSpacing;
        break;
    case lpBelow:
        y = Top + Height + LabelSpacing;
        break;
    case lpLeft:
        x = Left - w - LabelSpacing;
        y = Top + (Height - h) / 2;
        break;
    case lpRight:
        x = Left + Width + LabelSpacing;
        y = Top + (Height - h) / 2;
        break;
    }
    EditLabel->SetBounds(x, y, w, h);
}

void TCustomLabeledEdit::Dispatch(TMessage& Message)
{
    TCustomEdit::Dispatch(Message);
    if (!EditLabel)
        return;
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        EditLabel->SetVisible(GetVisible());
        break;
    case CM_ENABLEDCHANGED:
        EditLabel->SetEnabled(GetEnabled());
        break;
    default:
        break;
    }
}
