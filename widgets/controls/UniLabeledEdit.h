#pragma once
// A wide edit that owns a wide label and keeps it beside itself (above,
// below, left or right) at a given spacing; the label follows the edit's
// parent, visibility and enabled state.
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniStdCtrls.h"

class TUniCustomLabeledEdit;

// The label of a labeled edit: a sub-component named "SubLabel".
class TUniBoundLabel : public TUniCustomLabel {
    Q_OBJECT
public:
    explicit TUniBoundLabel(TComponent* AOwner);

protected:
    void AdjustBounds() override;
};

class TUniCustomLabeledEdit : public TUniCustomEdit {
    Q_OBJECT
public:
    enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
    Q_ENUM(TLabelPosition)

private:
    // Published as a persistent part of the edit, so that a layout holds the
    // label's own properties ("EditLabel.Caption") rather than a name.
    Q_PROPERTY(TPersistent* EditLabel READ GetEditLabelPart)
    Q_PROPERTY(TLabelPosition LabelPosition READ GetLabelPosition WRITE SetLabelPosition)
    Q_PROPERTY(int LabelSpacing READ GetLabelSpacing WRITE SetLabelSpacing)

public:
    explicit TUniCustomLabeledEdit(TComponent* AOwner);

    TUniBoundLabel* GetEditLabel() const { return EditLabel; }
    TLabelPosition GetLabelPosition() const { return LabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    int GetLabelSpacing() const { return LabelSpacing; }
    void SetLabelSpacing(int Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void SetName(const AnsiString& NewName) override;

    // Where the label goes for the edit's bounds, the label's size and the spacing.
    static TPoint LabelPlace(TLabelPosition Position, const TRect& Edit, int LabelWidth, int LabelHeight,
                             int Spacing);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TUniCustomLabeledEdit);
    void Dispatch(TMessage& Message) override;
    void SetupInternalLabel();

    TUniBoundLabel* EditLabel = nullptr;
    TPersistent* GetEditLabelPart() const { return EditLabel; }
    TLabelPosition LabelPosition = lpAbove;
    int LabelSpacing = 3;
};

class TUniLabeledEdit : public TUniCustomLabeledEdit {
    Q_OBJECT
public:
    explicit TUniLabeledEdit(TComponent* AOwner) : TUniCustomLabeledEdit(AOwner) {}
};
