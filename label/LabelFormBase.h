#pragma once
// The base of the label window and of the label code's dialogs, and the
// calls in which a wide-string form differs from the class library's own:
// the caption and the message boxes. Kept in this one place so that the
// windows move onto the Unicode form class by changing only this file.
#include "platform/gui/forms/Form.h"
#include "platform/rtl/Types.h"

using TLabelFormBase = TForm;

// The window caption, as a wide string.
void SetFormCaption(TLabelFormBase* form, const WideString& caption);
WideString GetFormCaption(TLabelFormBase* form);

// A wide message with one OK button, centred on the screen.
void LabelShowMessage(const WideString& text);
// A confirmation box with Yes, No and Cancel; returns the modal result of the
// button pressed (6 Yes, 7 No, 2 Cancel).
int LabelAskYesNoCancel(const WideString& text);
// A confirmation box with Yes and No; returns 6 (Yes) or 7 (No).
int LabelAskYesNo(const WideString& text);
