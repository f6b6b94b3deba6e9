#pragma once
// TLabeledEdit: an edit with a label of its own (EditLabel) that stays
// beside it: above, below, left or right of it (LabelPosition), LabelSpacing
// pixels away, with the same parent, visibility and enabled state. The
// label's hot key focuses the edit.
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Label.h"

class TCustomLabeledEdit;

// Where an edit's label goes (Position: above 0, below 1, left 2, right 3)
// for the edit's bounds, the label's size and the spacing between them.
TPoint LabelBesideEdit(int Position, const TRect& Edit, int LabelWidth, int LabelHeight, int Spacing);
// The label takes over the edit's visibility or enabled state when a
// message says that one changed.
void LabelFollowsEdit(TControl* Label, TControl* Edit, UINT Msg);

class TBoundLabel : public TCustomLabel {
    Q_OBJECT
public:
    explicit TBoundLabel(TCustomLabeledEdit* Edit);

protected:
    void AdjustBounds() override;

private:
    friend class TCustomLabeledEdit;
    TCustomLabeledEdit* Edit;
};

class TCustomLabeledEdit : public TCustomEdit {
    Q_OBJECT
public:
    enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
    Q_ENUM(TLabelPosition)

private:
    // Published as a persistent part of the edit, so that a layout holds
    // the label's own properties ("EditLabel.Caption") rather than a name.
    Q_PROPERTY(TPersistent* EditLabel READ GetEditLabelPart)
    Q_PROPERTY(TLabelPosition LabelPosition READ GetLabelPosition WRITE SetLabelPosition)
    Q_PROPERTY(int LabelSpacing READ GetLabelSpacing WRITE SetLabelSpacing)

public:
    explicit TCustomLabeledEdit(TComponent* AOwner);
    ~TCustomLabeledEdit() override;

    TBoundLabel* GetEditLabel() const { return EditLabel; }
    TLabelPosition GetLabelPosition() const { return LabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    int GetLabelSpacing() const { return LabelSpacing; }
    void SetLabelSpacing(int Value);

    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Puts the label where LabelPosition says.
    void PlaceLabel();
    void Loaded() override;

protected:
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomLabeledEdit);

private:
    TPersistent* GetEditLabelPart() const { return EditLabel; }
    TBoundLabel* EditLabel;
    TLabelPosition LabelPosition = lpAbove;
    int LabelSpacing = 3;
};

class TLabeledEdit : public TCustomLabeledEdit {
    Q_OBJECT
public:
    explicit TLabeledEdit(TComponent* AOwner) : TCustomLabeledEdit(AOwner) {}
};

using TLabelPosition = TCustomLabeledEdit::TLabelPosition;
inline constexpr TLabelPosition lpAbove = TCustomLabeledEdit::lpAbove, lpBelow = TCustomLabeledEdit::lpBelow,
                                lpLeft = TCustomLabeledEdit::lpLeft, lpRight = TCustomLabeledEdit::lpRight;
