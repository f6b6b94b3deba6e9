#pragma once
// The object dialogs as the label windows ask for them when a new object is
// drawn (label/ObjectDialogs.h): each value set goes into a record of its
// own, the dialog edits the record, and the values come back. The
// preferences window and the program's Preferences are kept in step here.
#include "label/ObjectDialogs.h"

class TDialogBridge : public TObjectDialogs {
public:
    bool EditTextField(TTextFieldValues& values) override;
    bool EditBarcode(TBarcodeValues& values) override;
    bool EditSizeShape(TSizeShapeValues& values) override;
    bool EditLabelData(TLabelDataValues& values) override;
    bool EditPreferences() override;
};

// Preferences into the preferences window's controls, and back.
void PreferencesToWindow();
void PreferencesFromWindow();

extern TDialogBridge DialogBridge;
