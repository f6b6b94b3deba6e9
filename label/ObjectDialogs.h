#pragma once
// The object dialogs as the label window and the main window's commands use
// them: the text field editor, the barcode dialog, the size and shape dialog,
// the label data dialog and the preferences. The dialogs live above the label
// code; they install an implementation here at start-up (SetObjectDialogs).
// Until one is installed, ObjectDialogs() is null and the commands that need
// a dialog do nothing.
#include "label/ObjectProperties.h"
#include "platform/rtl/Types.h"

class TImage;

// What the text field editor shows and gives back.
struct TTextFieldValues {
    AnsiString Text;
    WideString UnicodeText;
    AnsiString Font;
    int Size = 10;
    TObjectFontStyle FontStyle = 0;
    uint8_t Inverse = 0;
    uint16_t TextFieldType = 0;
};

// What the barcode dialog shows and gives back; sizes in millimetres.
struct TBarcodeValues {
    AnsiString Text;
    uint16_t BarType = 1;
    int BarWidth = 2;
    uint8_t Readable = 1;
    uint8_t TextPosition = 0;
    AnsiString Font;
    int Size = 8;
    uint16_t Alignment = 1;
    float Width = 20.0f;
    float Height = 10.0f;
};

// The size and shape dialog: the object's values in millimetres, and on OK
// which of them the user changed.
struct TSizeShapeValues {
    int Type = otNone;
    float X = 0, Y = 0, Width = 0, Height = 0, LineWidth = 0;
    bool XChanged = false, YChanged = false, WidthChanged = false, HeightChanged = false,
         LineWidthChanged = false;
};

// The label data dialog. Width and height are in tenths of a millimetre:
// the dialog refuses a value that is not a whole number of tenths before it
// returns, so nothing is applied half-way.
struct TLabelDataValues {
    AnsiString Title, Author, Description, PrintQuantity;
    int LabelWidth = 533;
    int LabelHeight = 900;
    bool StoreLinkSettings = false;
    int Density = 0, Speed = 0;
    // The label's favourite; empty for none (the dialog then leaves its
    // printer details unchecked).
    AnsiString Favourite;
};

class TObjectDialogs {
public:
    virtual ~TObjectDialogs() = default;
    // Each fills its dialog from the values, shows it modally and, on OK,
    // writes the dialog's values back and returns true.
    virtual bool EditTextField(TTextFieldValues& values) = 0;
    virtual bool EditBarcode(TBarcodeValues& values) = 0;
    virtual bool EditSizeShape(TSizeShapeValues& values) = 0;
    virtual bool EditLabelData(TLabelDataValues& values) = 0;
    // The preferences window; its values are the program's Preferences.
    virtual bool EditPreferences() = 0;
};

// The installed dialogs; null until the dialogs install themselves.
TObjectDialogs* ObjectDialogs();
void SetObjectDialogs(TObjectDialogs* dialogs);
