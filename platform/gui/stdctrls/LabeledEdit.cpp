/*
 * TCustomLabeledEdit owns a TBoundLabel created in its constructor, and that label's hot key
 * focuses the edit. PlaceLabel positions the label with LabelBesideEdit whenever the edit's
 * bounds, parent, LabelPosition or LabelSpacing change. TBoundLabel::AdjustBounds also calls it
 * when the label's own size changes. While the edit is loading, both measuring and placing are put
 * off until Loaded. Dispatch copies visibility and enabled-state changes from the edit to the
 * label.
 */
#include "platform/gui/stdctrls/LabeledEdit.h"

TBoundLabel::TBoundLabel(TCustomLabeledEdit* Edit) : TCustomLabel(Edit), Edit(Edit)
{
    // Every bound label gets this same component name.
    SetName("SubLabel");
}

void TBoundLabel::AdjustBounds()
{
    // While its edit is read from a layout, the label's parent, font and
    // caption still change: it is measured once, when the edit is loaded.
    if (Edit && (Edit->ComponentState & csLoading))
        return;
    TCustomLabel::AdjustBounds();
    // A new size (a new caption) moves the label beside its edit again.
    if (Edit && !(Edit->ComponentState & csDestroying))
        Edit->PlaceLabel();
}

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), EditLabel(new TBoundLabel(this))
{
    // Lets Notification clear EditLabel if the label is freed by something other than this edit.
    EditLabel->FreeNotification(this);
    EditLabel->SetFocusControl(this);
}

TCustomLabeledEdit::~TCustomLabeledEdit()
{
    // The label belongs to the edit and goes with it, out of its parent first.
    if (EditLabel) {
        // Removed first so that deleting the label does not call back into Notification on an edit
        // already in its destructor.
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
        // A newly parented label takes the edit's visibility.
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
    // The label skipped measuring while the edit was loading, so it is measured now, before being
    // placed.
    if (EditLabel)
        EditLabel->AdjustBounds();
    PlaceLabel();
}

TPoint LabelBesideEdit(int Position, const TRect& Edit, int LabelWidth, int LabelHeight, int Spacing)
{
    switch (Position) {
    case TCustomLabeledEdit::lpBelow:
        return TPoint(Edit.Left, Edit.Bottom + Spacing);
    case TCustomLabeledEdit::lpLeft:
        // Example: edit (10,50,110,71), height 21, label 40x13, spacing 3. lpLeft gives (10-40-3,
        // 50+(21-13)/2) = (-33,54), and lpAbove gives (10, 50-13-3) = (10,34). Any position
        // outside 1..3 places the label above.
        return TPoint(Edit.Left - LabelWidth - Spacing, Edit.Top + (Edit.Height() - LabelHeight) / 2);
    case TCustomLabeledEdit::lpRight:
        return TPoint(Edit.Right + Spacing, Edit.Top + (Edit.Height() - LabelHeight) / 2);
    default:
        return TPoint(Edit.Left, Edit.Top - LabelHeight - Spacing);
    }
}

void LabelFollowsEdit(TControl* Label, TControl* Edit, UINT Msg)
{
    if (!Label)
        return;
    if (Msg == CM_VISIBLECHANGED)
        Label->SetVisible(Edit->GetVisible());
    else if (Msg == CM_ENABLEDCHANGED)
        Label->SetEnabled(Edit->GetEnabled());
}

void TCustomLabeledEdit::PlaceLabel()
{
    // While loading, the edit's bounds are not final, so Loaded places the label instead.
    if (!EditLabel || (ComponentState & csLoading))
        return;
    const TPoint p = LabelBesideEdit(LabelPosition, BoundsRect(), EditLabel->GetWidth(),
                                     EditLabel->GetHeight(), LabelSpacing);
    // Only the position changes here; the label's size comes from its own AdjustBounds.
    EditLabel->SetBounds(p.X, p.Y, EditLabel->GetWidth(), EditLabel->GetHeight());
}

void TCustomLabeledEdit::Dispatch(TMessage& Message)
{
    TCustomEdit::Dispatch(Message);
    // Runs after the base class has handled the message, so the edit's new state is the one
    // copied.
    LabelFollowsEdit(EditLabel, this, Message.Msg);
}
