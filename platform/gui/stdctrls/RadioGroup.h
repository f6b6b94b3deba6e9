#pragma once
// TCustomRadioGroup and TRadioGroup: a group box with one radio button per
// line of Items, arranged in Columns; ItemIndex is the checked one. Setting
// ItemIndex from the program runs OnClick, as a click on a button does.
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/rtl/StringList.h"

#include <vector>

class TCustomRadioGroup;

// One button of a radio group; the group owns and places it.
class TGroupButton : public TRadioButton {
    Q_OBJECT
public:
    explicit TGroupButton(TCustomRadioGroup* Group);
    ~TGroupButton() override;

protected:
    void Dispatch(TMessage& Message) override;
    void KeyPress(char& Key) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    bool InClick = false;
};

class TCustomRadioGroup : public TCustomGroupBox {
    Q_OBJECT
    Q_PROPERTY(TStrings* Items READ GetItems)
    Q_PROPERTY(int ItemIndex READ GetItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ GetColumns WRITE SetColumns)
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* GetItems() const { return Items; }
    void SetItems(TStrings* Value) { Items->Assign(Value); }
    int GetItemIndex() const { return ItemIndex; }
    // Clamped to -1 .. button count - 1; checks that button (running OnClick).
    void SetItemIndex(int Value);
    int GetColumns() const { return Columns; }
    // Clamped to 1 .. 16.
    void SetColumns(int Value);
    int ButtonCount() const { return int(Buttons.size()); }
    TRadioButton* GetButton(int Index) const;
    // Whether the user may change the selection (always, here).
    virtual bool CanModify() { return true; }

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void ReadState(TReader* Reader) override;
    void Loaded() override;

protected:
    void Dispatch(TMessage& Message) override;
    void ArrangeButtons();
    void UpdateButtons();
    void ButtonClick(TObject* Sender);
    void ItemsChange(TObject* Sender);
    void SetButtonCount(int Value);

    std::vector<TGroupButton*> Buttons;
    TStringList* Items;
    int ItemIndex = -1;
    int Columns = 1;
    bool Reading = false;
    bool Updating = false;
    friend class TGroupButton;
};

class TRadioGroup : public TCustomRadioGroup {
    Q_OBJECT
public:
    explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};
