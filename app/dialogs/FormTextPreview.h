#pragma once
// TFormTextPreview: the text field editor. The user chooses the kind of a
// text field (plain text in a printer-internal font or a PC font, a counter,
// a date and time code, a shift code, Unicode text), its text, font, size,
// style and inversion, and for the coded kinds the parameters the field text
// is built from. The whole result is the field text in _MemoMultiLine (or the
// wide text of LabeledEditUnicodeText); the example line shows it expanded
// for this moment by the code that draws labels. The window is made once;
// each use is LoadFieldIntoEditor, ShowModal and, on OK, reading the controls.
#include "app/dialogs/CounterSetup.h"
#include "app/dialogs/FieldText.h"
#include "label/InternalFonts.h"
#include "label/ObjectProperties.h"
#include "widgets/controls/UniForms.h"

#include <array>

class TUniPageControl;
class TUniTabSheet;
class TEdit;
class TMemo;
class TUpDown;
class TUniSpeedButton;
class TUniCheckBox;
class TUniButton;
class TLabel;
class TUniLabel;
class TUniEdit;
class TRadioGroup;
class TUniRadioGroup;
class TPanel;
class TUniLabeledEdit;
class TListBox;
class TComboBox;
class TUniStringGrid;
class TImage;
class TStrings;

class TFormTextPreview : public TUniForm {
    Q_OBJECT
public:
    explicit TFormTextPreview(TComponent* AOwner);

    // Items of RadioGroupTextFieldType.
    enum TFieldKind { fkInternalFont, fkPcFont, fkCounter, fkDateTime, fkShiftCode, fkUnicode };

    TUniPageControl* PageControlText = nullptr;
    TUniTabSheet* _TabSheet1 = nullptr; // "Date / Time"
    TUniTabSheet* _TabSheet2 = nullptr; // "Sequential"
    TUniTabSheet* _TabSheet3 = nullptr; // "Font"
    TUniTabSheet* _TabSheet4 = nullptr; // "Internal Font"
    TUniTabSheet* _TabSheet5 = nullptr; // "Shift Codes"
    TUniTabSheet* _TabSheet6 = nullptr; // "Advance"
    TUniTabSheet* _TabSheet8 = nullptr; // "Field Type"

    TEdit* _EditFontSize = nullptr;
    TUpDown* _UpDown1 = nullptr;
    TUniSpeedButton* SpeedButtonBold = nullptr;
    TUniSpeedButton* SpeedButtonItalic = nullptr;
    TUniSpeedButton* SpeedButtonUnderline = nullptr;
    TUniSpeedButton* SpeedButtonInverted = nullptr;
    TUniCheckBox* CheckBoxVariable = nullptr;
    TUniButton* ButtonTextPreviewOK = nullptr;
    TUniButton* ButtonCancelTextPreview = nullptr;
    TLabel* _LabelFontName = nullptr;
    TPanel* _PanelExample = nullptr;
    TUniLabel* _LabelFontPreview = nullptr;

    // "Field Type".
    TUniRadioGroup* RadioGroupTextFieldType = nullptr;
    TMemo* _MemoMultiLine = nullptr;
    TPanel* _Panel10 = nullptr;
    TUniLabeledEdit* LabeledEditPrompt = nullptr;
    TUniLabeledEdit* LabeledEditContent = nullptr;
    TEdit* _EditMaximumContentWidth = nullptr;
    TPanel* _PanelUnicode = nullptr;
    TUniEdit* LabeledEditUnicodeText = nullptr;

    // "Date / Time" and "Advance".
    TListBox* _ListBoxDateTime = nullptr;
    TEdit* _Edit1 = nullptr;
    TEdit* _EditDateCodeChars = nullptr;
    TUniButton* ButtonAddText = nullptr;
    TUniButton* ButtonDeleteItem = nullptr;
    TUniButton* ButtonMoveUp = nullptr;
    TUniButton* ButtonMoveDown = nullptr;
    TUniButton* ButtonDayCode = nullptr;
    TUniButton* ButtonMonthCode = nullptr;
    TUniButton* ButtonYearCode = nullptr;
    TUniButton* ButtonDayOfWeekCode = nullptr;
    TUniButton* ButtonWeekOfYear = nullptr;
    TUniRadioGroup* RadioGroupAdvance = nullptr;
    TUniLabeledEdit* LabeledEditAdvanceQuantity = nullptr;

    // "Sequential".
    TUniLabeledEdit* LabeledEditStartValue = nullptr;
    TUniLabeledEdit* LabeledEditStopValue = nullptr;
    TUniLabeledEdit* LabeledEditIncrement = nullptr;
    TUniLabeledEdit* LabeledEditRepeat = nullptr;
    TUniLabeledEdit* LabeledEditResetTo = nullptr;
    TUniLabeledEdit* LabeledEditPadCharacter = nullptr;
    TUniRadioGroup* RadioGroupBaseType = nullptr;
    TUniLabeledEdit* LabeledEditCustomBase = nullptr;
    TUniCheckBox* CheckBoxUseExternalTrigger = nullptr;
    TUniRadioGroup* RadioGroupExternalTrigger = nullptr;
    TUniLabeledEdit* LabeledEditPrefix = nullptr;
    TUniLabeledEdit* LabeledEditSuffix = nullptr;
    TUniStringGrid* _StringGrid1 = nullptr;

    // "Font".
    TListBox* _ListBox1 = nullptr;
    TListBox* _ListBox2 = nullptr;
    TListBox* _ListBoxNonTrueType = nullptr;

    // "Internal Font".
    TRadioGroup* _RadioGroupInternalFont = nullptr;
    TImage* _ImageInternalFonts = nullptr;
    TUniCheckBox* CheckBoxSetupInternalfonts = nullptr;
    TPanel* _PanelInternalfonts = nullptr;
    std::array<TComboBox*, InternalFontCount> _ComboBoxInternalFont{};
    TUniButton* ButtonDownloadList = nullptr;
    TUniButton* ButtonSaveInternalList = nullptr;

    // "Shift Codes".
    TUniRadioGroup* RadioGroupShiftCodes = nullptr;
    std::array<TPanel*, MaxShifts> _PanelShift{};
    std::array<TEdit*, MaxShifts> _EditHour{};
    std::array<TEdit*, MaxShifts> _EditMinute{};
    std::array<TEdit*, MaxShifts> _EditCode{};

    // Fills the dialog from one text object before it is shown.
    void LoadFieldIntoEditor(int fontSize, int textFieldType, const WideString& unicodeText,
                             TObjectFontStyle fontStyle, const AnsiString& fontName, int inverse,
                             const AnsiString& text);

    // What the caller reads back on OK.
    AnsiString GetFontName();
    int GetFontSize();
    AnsiString GetFieldText();
    WideString GetUnicodeText();
    bool GetInverse() const;
    TObjectFontStyle GetFontStyle() const;
    // The example line's text, as shown.
    WideString GetExampleText() const { return ExampleText; }

    // The internal-font names of the radio group.
    AnsiString InternalFontName(int slot) const;
    static TObjectFontStyle InternalFontStyle(int slot);
    // For a printer of model class 1, the eight names from "InternalFonts.ini"
    // become the slots' names and the set-up boxes' choices.
    void ApplyInternalFonts();
    // Clears a list and adds every PC font the program can draw with.
    static void FillTrueTypeFontList(TStrings* list);

    void FormShow(TObject* Sender);
    void RadioGroupTextFieldTypeClick(TObject* Sender);
    void ButtonTextPreviewOKClick(TObject* Sender);
    void _MemoMultiLineChange(TObject* Sender);
    void CheckBoxVariableClick(TObject* Sender);
    void LabeledEditContentChange(TObject* Sender);
    void _ListBox1Click(TObject* Sender);
    void _ListBox2Click(TObject* Sender);
    void _RadioGroupInternalFontClick(TObject* Sender);
    void _ComboBoxInternalFont0Change(TObject* Sender);
    void CheckBoxSetupInternalfontsClick(TObject* Sender);
    void ButtonDownloadListClick(TObject* Sender);
    void ButtonSaveInternalListClick(TObject* Sender);
    void ButtonDayCodeClick(TObject* Sender);
    void ButtonDeleteItemClick(TObject* Sender);
    void ButtonMoveUpClick(TObject* Sender);
    void ButtonMoveDownClick(TObject* Sender);
    void ButtonAddTextClick(TObject* Sender);
    void RadioGroupAdvanceClick(TObject* Sender);
    void RadioGroupBaseTypeClick(TObject* Sender);
    void CheckBoxUseExternalTriggerClick(TObject* Sender);
    void _StringGrid1Click(TObject* Sender);
    void RadioGroupShiftCodesClick(TObject* Sender);

    // The counter page: the example table and the field text.
    void ShowCounterExample();
    // The example table's columns as wide as their headers need, the
    // headers wrapped over lines where one line each is too wide.
    void FitCounterTableHeaders();
    // Lines of the example table's header row.
    int CounterHeaderLines = 1;
    void EncodeCounterField();
    // The shift-code page's field text.
    void EncodeShiftCodeField();
    // The date and time field text from the element list and the advance.
    void BuildDateTimeField();

private:
    void BindControls();
    void BindEvents();
    void BindDateButton(const AnsiString& name, const AnsiString& element, bool classOneOnly);
    // Adds one element to the date list; rebuilds the field text unless told not to.
    void AddDateElement(const AnsiString& element, bool rebuild = true);
    void SetFieldText(const AnsiString& text);
    void ApplyInternalFont();
    // The screen fonts of the slots as the program knows them now.
    void ShowInternalFontNames();
    // Makes a PC font the current one.
    void UseFont(const AnsiString& name);
    void UpdateExampleFont();
    void ResetCounterControls();
    TCounterControls ReadCounterControls();
    void ShowCounterControls(const TCounterControls& controls);
    void ShowShiftPanels();
    std::vector<TShiftEntry> ReadShifts();
    void LoadShiftCodes(const AnsiString& parameters);
    // The date buttons offered only by model class 1 printers.
    std::vector<TControl*> ClassOneDateButtons;
    // The kind chosen before the last change (kept for the program's life).
    int PreviousKind = fkInternalFont;
    // The PC font current for the PC-font kinds.
    AnsiString CurrentFontName;
    WideString ExampleText;
    // Set while a load runs, so that the kind change keeps the texts.
    bool Loading = false;
};

extern TFormTextPreview* FormTextPreview;
