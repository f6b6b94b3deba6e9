#pragma once
// TFormBarcode: "Barcode". Sets up one barcode object: its symbology, its
// data (plain, with placeholders, or asked at print time), its readable line
// and its width multiplier. While the user edits, the barcode library draws a
// live example and its verdict shows in words; OK is possible only while the
// last example was drawn without error.
#include "label/ObjectProperties.h"
#include "platform/barcode/Barcode.h"
#include "widgets/controls/UniForms.h"

class TUniPageControl;
class TUniTabSheet;
class TComboBox;
class TUniCheckBox;
class TUniRadioGroup;
class TUniLabeledEdit;
class TUpDown;
class TPanel;
class TEdit;
class TLabel;
class TUniLabel;
class TListBox;
class TMemo;
class TImage;
class TUniButton;

class TFormBarcode : public TUniForm {
    Q_OBJECT
public:
    explicit TFormBarcode(TComponent* AOwner);

    TUniPageControl* PageControlBarcode = nullptr;
    TUniTabSheet* _TabSheetBarcode = nullptr;
    TUniTabSheet* _TabSheetFont = nullptr;
    TComboBox* _ComboBoxBarcodeType = nullptr;
    TUniCheckBox* HumanReadablesCheckBox = nullptr;
    TUniCheckBox* CheckBoxTextAbove = nullptr;
    TUniRadioGroup* RadioGroupAlignment = nullptr;
    TUniLabeledEdit* LabeledEditWidth = nullptr;
    TUpDown* _UpDownBarWidth = nullptr;
    TUniCheckBox* CheckBoxUserFont = nullptr;
    TPanel* _PanelFontSize = nullptr;
    TEdit* _EditFontSize = nullptr;
    TUpDown* _UpDownFontSize = nullptr;
    TLabel* _LabelFontName = nullptr;
    TListBox* _ListBox1 = nullptr;
    TListBox* _ListBox2 = nullptr;
    TEdit* _EditWidth = nullptr;
    TEdit* _EditHeight = nullptr;
    TUniLabeledEdit* LabeledEditContent = nullptr;
    TUniCheckBox* CheckBoxVariable = nullptr;
    TPanel* _Panel10 = nullptr;
    TUniLabeledEdit* LabeledEditPrompt = nullptr;
    TEdit* _EditMaximumContentWidth = nullptr;
    TMemo* _MemoMultiLine = nullptr;
    TImage* _ImageBarCode = nullptr;
    TUniLabel* LabelType = nullptr;
    TUniLabel* _Label5 = nullptr;
    TUniButton* ButtonBarcodeOK = nullptr;
    TUniButton* ButtonCancelTextPreview = nullptr;

    // Fills the controls from a barcode object, and writes them back into one
    // (after OK). The values are checked by OK; writing raises on a size that
    // is no number.
    void LoadBarcode(const ObjectProperties& object);
    void StoreBarcode(ObjectProperties& object);

    // The message of a barcode library result.
    static AnsiString GenerateBarcodeError(BarcodeResult code);
    // True for an internal font or a PC font the program knows (without case);
    // otherwise says so and returns false.
    static bool DoesFontExistOnThisPC(const AnsiString& name);
    void SelectExternalFont(const AnsiString& name);
    // The result of the last example: 0 when it was drawn.
    BarcodeResult GetExampleResult() const { return ExampleResult; }

    void FormShow(TObject* Sender);
    void _ComboBoxBarcodeTypeChange(TObject* Sender);
    void _EditMaximumContentWidthChange(TObject* Sender);
    void CheckBoxVariableClick(TObject* Sender);
    void CheckBoxUserFontClick(TObject* Sender);
    void ButtonBarcodeOKClick(TObject* Sender);

private:
    void ShowFontControls(bool userFont);
    void DrawExample(BarcodeResult result);
    TBarcodeHandlePtr Handle;
    BarcodeResult ExampleResult = BARCODE_E_NOT_IMPLEMENTED;
    // Set while the caller fills the dialog, so that no step redraws half-way.
    bool Loading = false;
};

extern TFormBarcode* FormBarcode;
