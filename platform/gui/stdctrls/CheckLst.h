#pragma once
// TCheckListBox: a list box whose items have check boxes. The user ticks
// them with the mouse or the space bar (OnClickCheck follows); the program
// reads and sets Checked and State per item. The states survive a new window.
#include "platform/gui/stdctrls/ListBox.h"

#include <vector>

class TCheckListBox : public TCustomListBox {
    Q_OBJECT
    Q_PROPERTY(bool AllowGrayed READ GetAllowGrayed WRITE SetAllowGrayed)
public:
    explicit TCheckListBox(TComponent* AOwner);

    bool Checked(int Index);
    void SetChecked(int Index, bool Value);
    TCheckBoxState State(int Index);
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index);
    void SetItemEnabled(int Index, bool Value);
    bool GetAllowGrayed() const { return AllowGrayed; }
    void SetAllowGrayed(bool Value) { AllowGrayed = Value; }
    // Runs when the user changed an item's state.
    TNotifyEvent OnClickCheck;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void ClickCheck();

private:
    struct ItemState {
        TCheckBoxState State = cbUnchecked;
        bool Enabled = true;
    };
    // States set while there is no window, and kept across a new one.
    ItemState& Kept(int Index);
    void CheckIndex(int Index);
    bool AllowGrayed = false;
    std::vector<ItemState> KeptStates;
};
