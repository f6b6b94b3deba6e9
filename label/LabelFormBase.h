#pragma once
// The base of the label window and of the label code's dialogs, the Unicode
// form class, and the wide calls the label code makes on it: the caption and
// the message boxes.
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

using TLabelFormBase = TUniForm;

// The window caption, as a wide string: shown whole, also characters
// outside the ANSI code page.
void SetFormCaption(TLabelFormBase* form, const WideString& caption);
WideString GetFormCaption(TLabelFormBase* form);

// A wide message with one OK button, centred on the screen.
void LabelShowMessage(const WideString& text);
// The same with the warning sign: something was refused or left out, and
// nothing is lost.
void LabelShowWarning(const WideString& text);
// The same with the error sign: what was asked for could not be done.
void LabelShowError(const WideString& text);
// A confirmation box with Yes, No and Cancel; returns the modal result of the
// button pressed (6 Yes, 7 No, 2 Cancel).
int LabelAskYesNoCancel(const WideString& text);
// A confirmation box with Yes and No; returns 6 (Yes) or 7 (No).
int LabelAskYesNo(const WideString& text);
