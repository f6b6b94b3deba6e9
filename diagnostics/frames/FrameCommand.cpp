/*
 * Shows one settings row: its description, its read and set commands as label captions, and its
 * value in an edit (writable row) or a label (read-only row). ValueLeftNeeded and SetValueLeft let
 * a caller align the value column of many rows. Enter in the edit sends the text as a set command
 * through Send, or passes the description to Refuse.
 */
#include "diagnostics/frames/FrameCommand.h"

#include "diagnostics/DiagnosticsCommands.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/graphics/Color.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniStdCtrls.h"

#include <algorithm>

TFrameCommand::TFrameCommand(TComponent* AOwner) : TUniFrame(AOwner, "FrameCommand")
{
    Bind(_Panel112, "_Panel112");
    Bind(_UniLabelDescription, "_UniLabelDescription");
    Bind(_UniLabelRead, "_UniLabelRead");
    Bind(_UniLabelGet, "_UniLabelGet");
    Bind(_UniLabelSet, "_UniLabelSet");
    Bind(_UniEditWrite, "_UniEditWrite");
    // The designed value position and its gap are taken once, before any text is shown, and they
    // bound all later layout.
    ValueLeft = _UniEditWrite->GetLeft();
    Gap = ValueLeft - (_UniLabelDescription->GetLeft() + _UniLabelDescription->GetWidth());
    _UniEditWrite->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { Enter.Down(key); };
    _UniEditWrite->OnKeyUp = [this](TObject* s, WORD& key, TShiftState shift) {
        _UniEditWriteKeyUp(s, key, shift);
    };
}

void TFrameCommand::Show(const WideString& description, const AnsiString& readCommand,
                         const AnsiString& setCommand, const AnsiString& value)
{
    _UniLabelDescription->SetCaption(description);
    _UniLabelGet->SetCaption(AnsiToWide(readCommand));
    _UniLabelSet->SetCaption(AnsiToWide(setCommand));
    const bool writable = !setCommand.empty();
    // The label shows ShownText, which cannot be read back, so a read-only row keeps the raw value
    // for Value().
    ReadValue = writable ? AnsiString() : value;
    if (writable) {
        _UniEditWrite->SetText(AnsiToWide(value));
        _UniLabelRead->SetCaption(u"");
    } else {
        // The printer's text as outside text is shown: a secret in it masked,
        // its control characters as escapes, cut to the row's room.
        _UniLabelRead->SetCaption(ShownText(value));
    }
    _UniEditWrite->SetVisible(writable);
    _UniLabelRead->SetVisible(!writable);
    _UniLabelDescription->GetFont()->SetColor(writable ? clBlue : clBlack);
}

int TFrameCommand::ValueLeftNeeded()
{
    const int description =
        CanvasTextWidth(_UniLabelDescription->GetFont(), _UniLabelDescription->GetCaption());
    // For example, with the description at 8, 300 wide, and a Gap of 12, the result is 320 when
    // ValueLeft is 200.
    return std::max(ValueLeft, _UniLabelDescription->GetLeft() + description + Gap);
}

void TFrameCommand::SetValueLeft(int left)
{
    left = std::max(left, ValueLeft);
    // The description is resized to end exactly Gap before the value column.
    _UniLabelDescription->SetWidth(left - Gap - _UniLabelDescription->GetLeft());
    _UniLabelRead->SetLeft(left);
    _UniEditWrite->SetLeft(left);
}

AnsiString TFrameCommand::ReadCommand() const
{
    return WideToAnsi(_UniLabelGet->GetCaption());
}

AnsiString TFrameCommand::SetCommand() const
{
    return WideToAnsi(_UniLabelSet->GetCaption());
}

AnsiString TFrameCommand::Value() const
{
    return !SetCommand().empty() ? WideToAnsi(_UniEditWrite->GetText()) : ReadValue;
}

void TFrameCommand::_UniEditWriteKeyUp(TObject*, WORD& Key, TShiftState)
{
    // This acts only when Enter reports the release of the key it saw go down, and only on a
    // writable row.
    if (!Enter.Released(Key) || SetCommand().empty())
        return;
    // A typed line break would add a command of its own.
    const std::optional<AnsiString> command = SettingCommand(SetCommand(), _UniEditWrite->GetText());
    if (!command) {
        if (Refuse)
            Refuse(_UniLabelDescription->GetCaption());
        return;
    }
    // Either callback may be unset, in which case nothing happens.
    if (Send)
        Send(*command);
}
