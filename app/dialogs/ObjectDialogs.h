#pragma once
// The object dialogs as the main window uses them. Each Edit function makes
// its dialog when first used (the application owns it), fills it from the
// object or label, shows it modally and, on OK, writes the values back
// through the record's setters (true); Cancel changes nothing (false).
// Redrawing the object or the label afterwards is the caller's part.
#include "platform/rtl/Types.h"

class TComponent;
class TFormLabel;
class ObjectProperties;

// Has printing ask for variable texts through the variable text dialog.
void InstallObjectDialogs();

// Makes those of FormTextPreview, FormBarcode, FormLabelData,
// FormPreferences, FormSizeShape and FormVariableText not made yet, owned by
// `owner`, and installs them as InstallObjectDialogs does.
void CreateObjectDialogs(TComponent* owner);

// The text field editor on a text object: font, size, field text, Unicode
// text, inversion and style.
bool EditTextField(ObjectProperties& object);
// The barcode dialog on a barcode object: data, type, width multiplier,
// readable line, font, alignment, size and the object's width and height.
bool EditBarcode(ObjectProperties& object);
// The size dialog on any object: the values the user changed, in the order
// X, Y, width, height, line width.
bool EditSizeShape(ObjectProperties& object);
// The label data dialog on a label: title, author, description, quantity,
// size, stored settings and favourite; the label is marked modified and its
// caption updated. Selecting the label's printer and resizing it follow.
bool EditLabelData(TFormLabel& label);
// Asks the operator for a variable text at print time: the prompt, the
// content shown first and its maximum length; false when the print is cancelled.
bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength);
