#pragma once
// TFrameCommand: one setting of the settings check, a row of the service
// report: its description, its value (in an edit when the setting can be
// written, else as text) and, out of sight, its READ_ and SET_ commands.
// Enter in the edit sends the SET_ command with the edited value at once.
#include "diagnostics/EnterKey.h"
#include "widgets/controls/UniForms.h"

#include <functional>

class TUniPanel;
class TUniLabel;
class TUniEdit;

class TFrameCommand : public TUniFrame {
    Q_OBJECT
public:
    explicit TFrameCommand(TComponent* AOwner);

    // Rows are this tall.
    static constexpr int RowHeight = 28;

    TUniPanel* _Panel112 = nullptr;
    TUniLabel* _UniLabelDescription = nullptr;
    TUniLabel* _UniLabelRead = nullptr;
    TUniLabel* _UniLabelGet = nullptr;
    TUniLabel* _UniLabelSet = nullptr;
    TUniEdit* _UniEditWrite = nullptr;

    // The entry of ParameterNames the description is (-1: none), and
    // whether the value could not be judged (the description's tip says so).
    int Description = -1;
    bool Untested = false;

    // Sends a command the row built; the window's command path.
    std::function<void(const AnsiString& Command)> Send;
    // Tells the user that the typed value cannot go to the printer.
    std::function<void(const WideString& What)> Refuse;

    // Fills the row: read only rows show the value as text in black, writable
    // ones in an edit with a blue description. The value is kept as the
    // printer gave it.
    void Show(const WideString& description, const AnsiString& readCommand, const AnsiString& setCommand,
              const AnsiString& value);
    AnsiString ReadCommand() const;
    AnsiString SetCommand() const;
    // What the report keeps of the row: a read only row's value as the
    // printer gave it (its text shows it masked and escaped), else the
    // edit's text.
    AnsiString Value() const;

    // Where the value stands (the edit or the text), as the layout has it,
    // and the room the description needs to show whole before it.
    int LayoutValueLeft() const { return ValueLeft; }
    int ValueLeftNeeded();
    // Moves the value to `left` (never left of the layout's place), the
    // description widening up to it.
    void SetValueLeft(int left);

    void _UniEditWriteKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);

private:
    TEnterKey Enter;
    // A read only row's value as the printer gave it.
    AnsiString ReadValue;
    int ValueLeft = 0;
    // Between the description's end and the value.
    int Gap = 0;
};
