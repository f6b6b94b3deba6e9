#pragma once
// A group box holding one radio button per line of a wide string list, and
// the index of the checked one. Its buttons are the layer's radio buttons and
// are never written to a layout: the items are.
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/core/WideStrings.h"

#include <vector>

class TUniCustomRadioGroup;

// One button of a radio group.
class TUniGroupButton : public TUniRadioButton {
    Q_OBJECT
public:
    TUniGroupButton(TUniCustomRadioGroup* RadioGroup);
    ~TUniGroupButton() override;

protected:
    void Dispatch(TMessage& Message) override;
    void KeyPress(char& Key) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    TUniCustomRadioGroup* Group;
    bool InCommand = false;
};

class TUniCustomRadioGroup : public TUniCustomGroupBox {
    Q_OBJECT
    Q_PROPERTY(TUniStrings* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ GetItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ GetColumns WRITE SetColumns)
public:
    explicit TUniCustomRadioGroup(TComponent* AOwner);
    ~TUniCustomRadioGroup() override;

    TUniStrings* GetItems() const { return Items; }
    void SetItems(TUniStrings* Value) { Items->Assign(Value); }
    int GetItemIndex() const { return ItemIndex; }
    // Clamped to -1 .. button count - 1; the old button is unchecked and the
    // new one checked (a value read from a layout is kept as it is until
    // the buttons are made).
    void SetItemIndex(int Value);
    int GetColumns() const { return Columns; }
    // Clamped to 1 .. 16.
    void SetColumns(int Value);
    int ButtonCount() const { return int(Buttons.size()); }
    TUniGroupButton* GetButton(int Index) const { return Buttons.at(size_t(Index)); }
    // The hook by which a derived group refuses changes; true here.
    virtual bool CanModify() { return true; }
    void FlipChildren(bool) {}
    void GetChildren(TGetChildProc, TComponent*) override {}
    void ReadState(TReader* Reader) override;
    void Loaded() override;

    // Where the buttons go, as ArrangeButtons places them (for the tests of
    // the arithmetic): button width, height, per column and top margin.
    struct TArrangement {
        int ButtonsPerCol;
        int ButtonWidth;
        int ButtonHeight;
        int TopMargin;
    };
    static TArrangement Arrange(int Count, int Columns, int Width, int Height, int TextHeight);

protected:
    void Dispatch(TMessage& Message) override;
    void ArrangeButtons();
    void ButtonClick(TObject* Sender);
    void ItemsChange(TObject* Sender);
    void UpdateButtons();
    void SetButtonCount(int Value);
    friend class TUniGroupButton;

    std::vector<TUniGroupButton*> Buttons;
    TUniStringList* Items;
    int ItemIndex = -1;
    int Columns = 1;
    bool LoadingFromResource = false;
    bool CheckingButton = false;
};

class TUniRadioGroup : public TUniCustomRadioGroup {
    Q_OBJECT
public:
    explicit TUniRadioGroup(TComponent* AOwner) : TUniCustomRadioGroup(AOwner) {}
};
