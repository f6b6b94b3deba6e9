#pragma once
// What the object dialogs share: their messages from the message table, the
// PC font lists with their samples, and choosing a font in those lists.
#include "label/LabelFormBase.h"
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

class TListBox;
class TStrings;
class TUniLabel;
class TUniCustomEdit;
class TCustomEdit;
class TCustomComboBox;
class TCustomCheckBox;
class TControl;

// A message of the message table, with text after it, in a box with one OK
// button and the warning sign: the dialogs refuse what was entered with it.
void ShowDialogMessage(int entry, const WideString& after = WideString());

// Characters typed or pasted into an 8-bit field (a text field's text, any
// plain edit) that the code page of labels cannot hold are not taken: a
// message names them, pointing to the Unicode text kind in the text field
// editor and to the code page in the barcode dialog. Made once at start.
void InstallCodePageRefusal();

// The same for a wide edit whose text is kept as 8-bit text (the barcode's
// content, a variable text's prompt): characters the code page cannot hold
// are taken out of it again with the message of `entry` (480 .. 482). True
// when something was taken out.
bool RefuseOutsideCodePage(TUniCustomEdit* edit, int entry);

// The screen fonts the program can draw with, sorted (the font lists of the
// text field editor, the barcode dialog and font management).
void FillFontList(TStrings* list);

// The font a dialog proposes for `name` (a Windows font such as "Arial"):
// the font itself when it is installed, else the family this computer draws
// in its place, so that a new object never names a font the computer lacks
// and a label reopened here raises no font warning of its own making.
AnsiString InstalledFontFor(const char* name);

// Makes a list box the owner-drawn sample list: each item shows the font's
// name and the alphabet in that font.
void MakeFontSampleList(TListBox* list);

// Selects a font by name in the sample list (the first equal item, the last
// item when none is equal) and the same row in the plain list; returns the row.
int SelectFontInLists(TListBox* sampleList, TListBox* plainList, const AnsiString& name);

// The caption of a wide label.
void SetLabelText(TUniLabel* label, const WideString& text);
// The chosen entry of a drop-down list ("" for none).
AnsiString ComboChoice(TCustomComboBox* combo);

// A wide edit's text.
WideString GetEditText(TUniCustomEdit* edit);
void SetEditText(TUniCustomEdit* edit, const WideString& text);

// The variable-text controls of the text field editor and the barcode dialog.
struct TVariableTextControls {
    TCustomCheckBox* Variable;
    TControl* Panel;
    TCustomEdit* Prompt;
    TCustomEdit* MaximumWidth;
    TCustomEdit* Content;
};
// Shows a stored field text in them: a variable text as its prompt, width and
// content (without its padding), any other text whole in the content box.
// The caller keeps the controls' change handlers quiet meanwhile.
void ShowVariableText(const TVariableTextControls& controls, const AnsiString& text);
