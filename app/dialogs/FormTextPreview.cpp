/*
 * Edits one text field of a label in a tabbed dialog, where the item chosen in the field-type
 * group decides which pages, controls and encoding apply. The kinds are plain text in an internal
 * or PC font, Unicode text, and autocodes built from a counter, a date-and-time element list or
 * shift codes. Every editor rebuilds the field text in the memo through SetFieldText, which also
 * refreshes the example line. LoadFieldIntoEditor fills the controls from a stored field with
 * Loading set. FormShow adapts the controls to the printer model class, and OK validates the
 * kind's input before closing with mrOk.
 */
#include "app/dialogs/FormTextPreview.h"

#include "admin/FontSlots.h"
#include "app/dialogs/CounterSetup.h"
#include "app/dialogs/DialogSupport.h"
#include "label/Autocodes.h"
#include "label/LabelFormat.h"
#include "link/FontList.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/StringGrid.h"
#include "platform/gui/comctrls/UpDown.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/RadioGroup.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConv.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniGrids.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <algorithm>
#include <cctype>

TFormTextPreview* FormTextPreview = nullptr;

namespace {

// Applied both at construction and again on every showing.
constexpr int MemoMaxLength = 1000;
// Rows 1 to 99 of the counter example table; row 0 is the header.
constexpr int CounterExampleRows = 99;
// The example area is this much taller than the example line.
constexpr int ExampleAreaExtra = 25;
// Passed to InstalledFontFor when the Unicode kind is chosen.
constexpr const char* UnicodeFontName = "Arial Unicode MS";
// Maximum content width set when the user toggles the variable box.
constexpr const char* DefaultVariableWidth = "15";

// The counter example table: its columns, the least width of one, and the
// room above and below its header's lines.
constexpr int CounterColumns = 4;
// Same unit as CanvasTextWidth, passed to both header-fitting helpers.
constexpr int CounterColumnMinWidth = 24;
// Added to the header lines' total height: 2 lines of 16 give a row of 36, unless the default row
// height is larger.
constexpr int CounterHeaderPadding = 4;

bool IsPlainKind(int kind)
{
    // Only these two kinds hold typed text that can be carried over when the kind is switched.
    return kind == TFormTextPreview::fkInternalFont || kind == TFormTextPreview::fkPcFont;
}

// Copies a string list into a vector for the text-building helpers.
std::vector<AnsiString> ItemsOf(TStrings* strings)
{
    std::vector<AnsiString> items;
    for (int i = 0; i < strings->GetCount(); ++i)
        items.push_back(strings->Get(i));
    return items;
}

} // namespace

TFormTextPreview::TFormTextPreview(TComponent* AOwner) : TUniForm(AOwner, "FormTextPreview")
{
    // Controls must be bound before any handler is attached or any control is filled.
    BindControls();
    BindEvents();

    // Creation: the font lists and the internal-font slot boxes.
    _ListBoxNonTrueType->GetItems()->Clear();
    MakeFontSampleList(_ListBox1);
    // Both lists are filled by the same call, which lets a click in one list mirror its row number
    // into the other.
    FillTrueTypeFontList(_ListBox1->GetItems());
    FillTrueTypeFontList(_ListBox2->GetItems());
    for (TComboBox* box : _ComboBoxInternalFont)
        FillSlotFontBox(box);
    // Starts with the first font selected, so the PC-font kind has a font to use.
    _ListBox1->SetItemIndex(0);
    ShowInternalFontNames();
    _MemoMultiLine->SetMaxLength(MemoMaxLength);
}

void TFormTextPreview::ShowInternalFontNames()
{
    // The names may have changed with the printer since the last showing.
    for (int slot = 0; slot < InternalFontCount; ++slot) {
        _RadioGroupInternalFont->GetItems()->Put(slot, InternalFontNames[size_t(slot)]);
        SelectSlotFont(InternalFontNames[size_t(slot)], _ComboBoxInternalFont[size_t(slot)], slot + 1, false);
    }
}

void TFormTextPreview::BindControls()
{
    Bind(PageControlText, "PageControlText");
    Bind(_TabSheet1, "_TabSheet1");
    Bind(_TabSheet2, "_TabSheet2");
    Bind(_TabSheet3, "_TabSheet3");
    Bind(_TabSheet4, "_TabSheet4");
    Bind(_TabSheet5, "_TabSheet5");
    Bind(_TabSheet6, "_TabSheet6");
    Bind(_TabSheet8, "_TabSheet8");
    Bind(_EditFontSize, "_EditFontSize");
    Bind(_UpDown1, "_UpDown1");
    Bind(SpeedButtonBold, "SpeedButtonBold");
    Bind(SpeedButtonItalic, "SpeedButtonItalic");
    Bind(SpeedButtonUnderline, "SpeedButtonUnderline");
    Bind(SpeedButtonInverted, "SpeedButtonInverted");
    Bind(CheckBoxVariable, "CheckBoxVariable");
    Bind(ButtonTextPreviewOK, "ButtonTextPreviewOK");
    Bind(ButtonCancelTextPreview, "ButtonCancelTextPreview");
    Bind(_LabelFontName, "_LabelFontName");
    Bind(_PanelExample, "_PanelExample");
    Bind(_LabelFontPreview, "_LabelFontPreview");
    Bind(RadioGroupTextFieldType, "RadioGroupTextFieldType");
    Bind(_MemoMultiLine, "_MemoMultiLine");
    Bind(_Panel10, "_Panel10");
    Bind(LabeledEditPrompt, "LabeledEditPrompt");
    Bind(LabeledEditContent, "LabeledEditContent");
    Bind(_EditMaximumContentWidth, "_EditMaximumContentWidth");
    Bind(_PanelUnicode, "_PanelUnicode");
    Bind(LabeledEditUnicodeText, "LabeledEditUnicodeText");
    Bind(_ListBoxDateTime, "_ListBoxDateTime");
    Bind(_Edit1, "_Edit1");
    Bind(_EditDateCodeChars, "_EditDateCodeChars");
    Bind(ButtonAddText, "ButtonAddText");
    Bind(ButtonDeleteItem, "ButtonDeleteItem");
    Bind(ButtonMoveUp, "ButtonMoveUp");
    Bind(ButtonMoveDown, "ButtonMoveDown");
    Bind(ButtonDayCode, "ButtonDayCode");
    Bind(ButtonMonthCode, "ButtonMonthCode");
    Bind(ButtonYearCode, "ButtonYearCode");
    Bind(ButtonDayOfWeekCode, "ButtonDayOfWeekCode");
    Bind(ButtonWeekOfYear, "ButtonWeekOfYear");
    Bind(RadioGroupAdvance, "RadioGroupAdvance");
    Bind(LabeledEditAdvanceQuantity, "LabeledEditAdvanceQuantity");
    Bind(LabeledEditStartValue, "LabeledEditStartValue");
    Bind(LabeledEditStopValue, "LabeledEditStopValue");
    Bind(LabeledEditIncrement, "LabeledEditIncrement");
    Bind(LabeledEditRepeat, "LabeledEditRepeat");
    Bind(LabeledEditResetTo, "LabeledEditResetTo");
    Bind(LabeledEditPadCharacter, "LabeledEditPadCharacter");
    Bind(RadioGroupBaseType, "RadioGroupBaseType");
    Bind(LabeledEditCustomBase, "LabeledEditCustomBase");
    Bind(CheckBoxUseExternalTrigger, "CheckBoxUseExternalTrigger");
    Bind(RadioGroupExternalTrigger, "RadioGroupExternalTrigger");
    Bind(LabeledEditPrefix, "LabeledEditPrefix");
    Bind(LabeledEditSuffix, "LabeledEditSuffix");
    Bind(_StringGrid1, "_StringGrid1");
    Bind(_ListBox1, "_ListBox1");
    Bind(_ListBox2, "_ListBox2");
    Bind(_ListBoxNonTrueType, "_ListBoxNonTrueType");
    Bind(_RadioGroupInternalFont, "_RadioGroupInternalFont");
    Bind(_ImageInternalFonts, "_ImageInternalFonts");
    Bind(CheckBoxSetupInternalfonts, "CheckBoxSetupInternalfonts");
    Bind(_PanelInternalfonts, "_PanelInternalfonts");
    // Slot boxes are named from 0, e.g. "_ComboBoxInternalFont0". The shift controls below are
    // named from 1, e.g. "_EditHour1" for shift 0.
    for (int slot = 0; slot < InternalFontCount; ++slot)
        Bind(_ComboBoxInternalFont[size_t(slot)], "_ComboBoxInternalFont" + IntToStr(slot));
    Bind(ButtonDownloadList, "ButtonDownloadList");
    Bind(ButtonSaveInternalList, "ButtonSaveInternalList");
    Bind(RadioGroupShiftCodes, "RadioGroupShiftCodes");
    for (int shift = 0; shift < MaxShifts; ++shift) {
        const AnsiString number = IntToStr(shift + 1);
        Bind(_PanelShift[size_t(shift)], "_PanelShift" + number);
        Bind(_EditHour[size_t(shift)], "_EditHour" + number);
        Bind(_EditMinute[size_t(shift)], "_EditMinute" + number);
        Bind(_EditCode[size_t(shift)], "_EditCode" + number);
    }
}

void TFormTextPreview::BindEvents()
{
    OnShow = [this](TObject* sender) { FormShow(sender); };
    RadioGroupTextFieldType->OnClick = [this](TObject* sender) { RadioGroupTextFieldTypeClick(sender); };
    ButtonTextPreviewOK->OnClick = [this](TObject* sender) { ButtonTextPreviewOKClick(sender); };
    _MemoMultiLine->OnChange = [this](TObject* sender) { _MemoMultiLineChange(sender); };
    // The Unicode edit shares the memo's handler, which picks its text source by kind.
    LabeledEditUnicodeText->OnChange = [this](TObject* sender) { _MemoMultiLineChange(sender); };
    CheckBoxVariable->OnClick = [this](TObject* sender) { CheckBoxVariableClick(sender); };
    // The loop that follows replaces this handler on the prompt and content boxes, so only the
    // maximum-width box keeps the plain one.
    for (TCustomEdit* edit :
         std::initializer_list<TCustomEdit*>{LabeledEditPrompt, LabeledEditContent, _EditMaximumContentWidth})
        edit->OnChange = [this](TObject* sender) { LabeledEditContentChange(sender); };
    // A variable text is kept in the code page of labels, as the memo is.
    for (TUniLabeledEdit* edit : {LabeledEditPrompt, LabeledEditContent})
        edit->OnChange = [this, edit](TObject* sender) {
            // When RefuseOutsideCodePage returns true, the field is not rebuilt for that change.
            if (!RefuseOutsideCodePage(edit, TextCharacterOutsideTextCodePage))
                LabeledEditContentChange(sender);
        };
    _ListBox1->OnClick = [this](TObject* sender) { _ListBox1Click(sender); };
    _ListBox2->OnClick = [this](TObject* sender) { _ListBox2Click(sender); };
    _RadioGroupInternalFont->OnClick = [this](TObject* sender) { _RadioGroupInternalFontClick(sender); };
    // All slot boxes share one handler, which finds the slot from the sender's tag.
    for (TComboBox* box : _ComboBoxInternalFont)
        box->OnChange = [this](TObject* sender) { _ComboBoxInternalFont0Change(sender); };
    CheckBoxSetupInternalfonts->OnClick = [this](TObject* sender) {
        CheckBoxSetupInternalfontsClick(sender);
    };
    ButtonDownloadList->OnClick = [this](TObject* sender) { ButtonDownloadListClick(sender); };
    ButtonSaveInternalList->OnClick = [this](TObject* sender) { ButtonSaveInternalListClick(sender); };

    // Example line: size, style and colours.
    auto exampleFont = [this](TObject*) { UpdateExampleFont(); };
    // Each style button refreshes only the example's font; the field text stays as it is.
    for (TSpeedButton* button :
         {SpeedButtonBold, SpeedButtonItalic, SpeedButtonUnderline, SpeedButtonInverted})
        button->OnClick = exampleFont;
    _UpDown1->OnClick = [this](TObject*, TUDBtnType) { UpdateExampleFont(); };
    // Enter copies the typed size into the up-down control and is swallowed; other keys go on to
    // the edit.
    _EditFontSize->OnKeyPress = [this](TObject*, char& key) {
        if (key == '\r') {
            _UpDown1->SetPosition(StrToInt(_EditFontSize->GetText()));
            UpdateExampleFont();
            key = 0;
        }
    };

    // Date and time.
    const struct {
        const char* Name;
        const char* Element;
        bool ClassOneOnly;
    } dateButtons[] = {
        {"ButtonFriday", "@NAME_OF_DAY@", true},
        {"ButtonFri", "@NAME_OF_DAY_3@", true},
        {"_Button6", "@DAY_OF_WEEK@", false},
        {"_Button18", "@WEEK@", true},
        {"_Button19", "@WEEK_2@", false},
        {"_Button7", "@DAY_OF_MONTH@", false},
        {"_Button8", "@DAY_OF_MONTH_2@", false},
        {"_Button11", "@MONTH@", false},
        {"_Button12", "@MONTH_2@", false},
        {"ButtonMar", "@MONTH_NAME_3@", false},
        {"ButtonMarch", "@MONTH_NAME@", true},
        {"_Button9", "@JULIAN@", true},
        {"_Button10", "@JULIAN_3@", false},
        {"_Button15", "@YEAR_1@", false},
        {"_Button16", "@YEAR_2@", false},
        {"_Button17", "@YEAR@", false},
        {"_Button27", "@SECONDS@", true},
        {"_Button28", "@SECONDS_2@", false},
        {"_Button22", "@MINUTES@", true},
        {"_Button23", "@MINUTES_2@", false},
        {"_Button24", "@HOUR_12@", true},
        {"_Button25", "@HOUR_12_2@", true},
        {"ButtonAM", "@AM_PM@", true},
        {"_Button30", "@HOUR_24@", true},
        {"_Button31", "@HOUR_24_2@", false},
        {"ButtonCustomerID", "@CUSTOMER_ID@", false},
        {"ButtonMachineID", "@MACHINE_ID@", false},
        {"ButtonLineID", "@LINE_ID@", false},
    };
    // Buttons marked ClassOneOnly are collected for FormShow, which shows them only for model
    // class 1.
    for (const auto& button : dateButtons)
        BindDateButton(button.Name, button.Element, button.ClassOneOnly);
    // An empty element makes each of these buttons add its own caption as the element.
    for (const char* name : {"_Button20", "_Button21", "_Button33", "_Button32", "_Button34", "_Button1"})
        BindDateButton(name, "", false);
    ButtonAddText->OnClick = [this](TObject* sender) { ButtonAddTextClick(sender); };
    for (TUniButton* button :
         {ButtonDayCode, ButtonMonthCode, ButtonYearCode, ButtonDayOfWeekCode, ButtonWeekOfYear})
        button->OnClick = [this](TObject* sender) { ButtonDayCodeClick(sender); };
    // Keeps a single digit: a digit 1 to 9 replaces the whole text, Backspace passes, and every
    // other key is dropped. Typing 3 then 5 leaves "5".
    _EditDateCodeChars->OnKeyPress = [this](TObject*, char& key) {
        if (key >= '1' && key <= '9') {
            _EditDateCodeChars->SetText(AnsiString(1, key));
            key = 0;
        } else if (key != '\b') {
            key = 0;
        }
    };
    ButtonDeleteItem->OnClick = [this](TObject* sender) { ButtonDeleteItemClick(sender); };
    ButtonMoveUp->OnClick = [this](TObject* sender) { ButtonMoveUpClick(sender); };
    ButtonMoveDown->OnClick = [this](TObject* sender) { ButtonMoveDownClick(sender); };
    // Delete and Backspace act like the delete button on the selected element.
    _ListBoxDateTime->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState) {
        if (key == VK_DELETE || key == VK_BACK)
            ButtonDeleteItemClick(sender);
    };
    RadioGroupAdvance->OnClick = [this](TObject* sender) { RadioGroupAdvanceClick(sender); };
    // The quantity is part of the field text, so each edit rebuilds it.
    LabeledEditAdvanceQuantity->OnChange = [this](TObject*) { BuildDateTimeField(); };

    // Counter.
    RadioGroupBaseType->OnClick = [this](TObject* sender) { RadioGroupBaseTypeClick(sender); };
    CheckBoxUseExternalTrigger->OnClick = [this](TObject* sender) {
        CheckBoxUseExternalTriggerClick(sender);
    };
    _StringGrid1->OnClick = [this](TObject* sender) { _StringGrid1Click(sender); };
    // A header wrapped over lines is drawn again over its one-line text.
    _StringGrid1->OnDrawCell = [this](TObject*, int column, int row, const TRect& rect, TGridDrawState) {
        // Rows other than the header, and a header on one line, keep the grid's own drawing.
        if (row != 0 || CounterHeaderLines < 2)
            return;
        TCanvas* canvas = _StringGrid1->GetCanvas();
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(_StringGrid1->GetFixedColor());
        canvas->FillRect(rect);
        canvas->Brush->SetStyle(bsClear);
        // Inset 2 pixels on each side; DT_WORDBREAK wraps at the spaces FitCounterTableHeaders
        // counted.
        TRect text(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2);
        canvas->DrawTextW(_StringGrid1->GetCells(column, 0), text, DT_CENTER | DT_WORDBREAK);
        canvas->Brush->SetStyle(bsSolid);
    };
    // Enter in any counter value box refreshes the example table and is swallowed; the field text
    // is rebuilt by a table click or a base choice.
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{LabeledEditStartValue, LabeledEditStopValue,
                                                                 LabeledEditIncrement, LabeledEditRepeat,
                                                                 LabeledEditCustomBase, LabeledEditResetTo})
        edit->OnKeyPress = [this](TObject*, char& key) {
            if (key == '\r') {
                ShowCounterExample();
                key = 0;
            }
        };
    // A letter, digit or space replaces the whole text, so the box holds one pad character. Other
    // keys, e.g. Backspace, go through as usual.
    LabeledEditPadCharacter->OnKeyPress = [this](TObject*, char& key) {
        if (key == '\r') {
            ShowCounterExample();
            key = 0;
        } else if (std::isalnum(static_cast<unsigned char>(key)) || key == ' ') {
            LabeledEditPadCharacter->SetText(AnsiToWide(AnsiString(1, key)));
            key = 0;
        }
    };

    // Shift codes.
    RadioGroupShiftCodes->OnClick = [this](TObject* sender) { RadioGroupShiftCodesClick(sender); };
    // A click on any shift's hour, minute or code box rebuilds the field text.
    for (int shift = 0; shift < MaxShifts; ++shift)
        for (TEdit* edit : {_EditHour[size_t(shift)], _EditMinute[size_t(shift)], _EditCode[size_t(shift)]})
            edit->OnClick = [this](TObject*) { EncodeShiftCodeField(); };
}

void TFormTextPreview::BindDateButton(const AnsiString& name, const AnsiString& element, bool classOneOnly)
{
    // Bind sets this local pointer; the lambda keeps a copy of it to read the caption at click
    // time.
    TUniButton* button = nullptr;
    Bind(button, name);
    if (classOneOnly)
        ClassOneDateButtons.push_back(button);
    // Separator buttons add their own caption as text.
    const bool rebuild = name != "_Button28";
    button->OnClick = [this, button, element, rebuild](TObject*) {
        // The separators add their caption (a plain character) as text.
        AddDateElement(element.empty() ? WideToAnsi(button->GetCaption()) : element, rebuild);
    };
}

// ---------------------------------------------------------------- reading back

AnsiString TFormTextPreview::GetFontName()
{
    return _LabelFontName->GetCaption();
}

int TFormTextPreview::GetFontSize()
{
    // Throws when the size box holds no integer; OK calls it for just that check.
    return StrToInt(_EditFontSize->GetText());
}

AnsiString TFormTextPreview::GetFieldText()
{
    return _MemoMultiLine->GetText();
}

WideString TFormTextPreview::GetUnicodeText()
{
    return GetEditText(LabeledEditUnicodeText);
}

bool TFormTextPreview::GetInverse() const
{
    return SpeedButtonInverted->GetDown();
}

TObjectFontStyle TFormTextPreview::GetFontStyle() const
{
    // Packs the three button states into the object's style flags.
    return MakeFontStyle(SpeedButtonBold->GetDown(), SpeedButtonItalic->GetDown(),
                         SpeedButtonUnderline->GetDown());
}

// ---------------------------------------------------------------- showing

void TFormTextPreview::FormShow(TObject*)
{
    // Repeated on each showing, together with the internal names, example font and example text,
    // so each showing starts from current values.
    _MemoMultiLine->SetMaxLength(MemoMaxLength);
    ShowInternalFontNames();
    UpdateExampleFont();
    _MemoMultiLineChange(this);

    // Header texts come from consecutive message numbers starting at MessageCounterHeaders. They
    // must be set before fitting, which measures them.
    for (int column = 0; column < CounterColumns; ++column)
        _StringGrid1->SetCells(column, 0, MessageTexts[size_t(MessageCounterHeaders + column)]);
    FitCounterTableHeaders();
    // Column 0 numbers the example rows 1 to 99.
    for (int row = 1; row <= CounterExampleRows; ++row)
        _StringGrid1->SetCells(0, row, AnsiToWide(IntToStr(row)));

    PageControlText->SetActivePage(_TabSheet8);

    // Model classes 2 and 3 keep only start, stop, increment and repeat visible; the listed
    // controls are hidden for them.
    const bool fullCounter = PrinterModelClass != 2 && PrinterModelClass != 3;
    for (TControl* control : std::initializer_list<TControl*>{
             RadioGroupBaseType, LabeledEditPadCharacter, LabeledEditResetTo, LabeledEditCustomBase,
             CheckBoxUseExternalTrigger, LabeledEditPrefix, LabeledEditSuffix})
        control->SetVisible(fullCounter);

    // What only model class 1 printers offer; shown and hidden again on each showing.
    const bool classOne = PrinterModelClass == 1;
    _ImageInternalFonts->SetVisible(!classOne);
    CheckBoxSetupInternalfonts->SetVisible(classOne);
    // Unchecking before the click call below keeps the setup panel hidden for other printers.
    if (!classOne)
        CheckBoxSetupInternalfonts->SetCheckedState(false);
    for (TControl* button : ClassOneDateButtons)
        button->SetVisible(classOne);
    // Called directly so the panel's visibility matches the box after the changes above.
    CheckBoxSetupInternalfontsClick(CheckBoxSetupInternalfonts);
}

// ---------------------------------------------------------------- field kinds

void TFormTextPreview::RadioGroupTextFieldTypeClick(TObject*)
{
    // Index -1 (nothing chosen) takes the default case, and every kind page stays hidden.
    const int kind = RadioGroupTextFieldType->GetItemIndex();
    _MemoMultiLine->SetColor(clWindow);
    // Every kind starts from all kind pages hidden, the style buttons up and hidden, and an empty
    // Unicode edit; each case then shows what it uses.
    for (TTabSheet* page : {_TabSheet1, _TabSheet2, _TabSheet3, _TabSheet4, _TabSheet5, _TabSheet6})
        page->SetTabVisible(false);
    _PanelUnicode->SetVisible(false);
    for (TSpeedButton* button : {SpeedButtonBold, SpeedButtonItalic, SpeedButtonUnderline}) {
        button->SetDown(false);
        button->SetVisible(false);
    }
    LabeledEditUnicodeText->SetText(u"");

    // Autocode kinds hide the memo and drop the variable option, since their text is built from
    // the controls.
    auto autocode = [this] {
        _MemoMultiLine->SetColor(clBtnFace);
        _MemoMultiLine->SetVisible(false);
        CheckBoxVariable->SetCheckedState(false);
        CheckBoxVariable->SetVisible(false);
    };
    switch (kind) {
    case fkInternalFont:
        _TabSheet4->SetTabVisible(true);
        // Uses the slot chosen in the internal-font group; see _RadioGroupInternalFontClick.
        ApplyInternalFont();
        _MemoMultiLine->SetVisible(true);
        CheckBoxVariable->SetVisible(true);
        break;
    case fkPcFont:
        _TabSheet3->SetTabVisible(true);
        // Keeps the font caption at the selected PC font; with no selection the caption stays as
        // it was.
        if (_ListBox1->GetItemIndex() >= 0)
            UseFont(_ListBox1->GetItems()->Get(_ListBox1->GetItemIndex()));
        _MemoMultiLine->SetVisible(true);
        CheckBoxVariable->SetVisible(true);
        for (TSpeedButton* button : {SpeedButtonBold, SpeedButtonItalic, SpeedButtonUnderline})
            button->SetVisible(true);
        break;
    case fkCounter:
        _TabSheet2->SetTabVisible(true);
        _TabSheet4->SetTabVisible(true);
        autocode();
        ApplyInternalFont();
        // A switch to counter starts from default counter values and then encodes them into the
        // field text.
        ResetCounterControls();
        EncodeCounterField();
        break;
    case fkDateTime:
        _TabSheet1->SetTabVisible(true);
        _TabSheet4->SetTabVisible(true);
        _TabSheet6->SetTabVisible(true);
        ApplyInternalFont();
        autocode();
        break;
    case fkShiftCode:
        _TabSheet4->SetTabVisible(true);
        _TabSheet5->SetTabVisible(true);
        ApplyInternalFont();
        autocode();
        EncodeShiftCodeField();
        break;
    case fkUnicode: {
        _TabSheet3->SetTabVisible(true);
        _MemoMultiLine->SetVisible(false);
        CheckBoxVariable->SetCheckedState(false);
        CheckBoxVariable->SetVisible(false);
        for (TSpeedButton* button : {SpeedButtonBold, SpeedButtonItalic, SpeedButtonUnderline})
            button->SetVisible(true);
        _PanelUnicode->SetVisible(true);
        // The font is selected in both lists and used, so the example shows the Unicode text in
        // it.
        const AnsiString font = InstalledFontFor(UnicodeFontName);
        SelectFontInLists(_ListBox1, _ListBox2, font);
        UseFont(font);
        break;
    }
    default:
        break;
    }

    if (!Loading) {
        // A user's choice: plain text survives a switch between the two plain kinds only.
        if (!(IsPlainKind(PreviousKind) && IsPlainKind(kind)) && kind != fkCounter && kind != fkShiftCode)
            SetFieldText("");
        // A date-time field chosen by the user starts with an empty element list.
        if (kind == fkDateTime)
            _ListBoxDateTime->GetItems()->Clear();
    }
    // Recorded during loading too, so the next user switch compares with the loaded kind. Internal
    // font to PC font keeps the typed text; PC font to date-time clears it.
    PreviousKind = kind;
    _MemoMultiLineChange(this);
    UpdateExampleFont();
}

void TFormTextPreview::SetFieldText(const AnsiString& text)
{
    // All field changes pass through here, so the example line follows the memo.
    _MemoMultiLine->SetText(text);
    _MemoMultiLineChange(this);
}

// ---------------------------------------------------------------- example line

void TFormTextPreview::_MemoMultiLineChange(TObject*)
{
    // Unicode text is shown as typed; other kinds show their text expanded as the label would draw
    // it.
    if (RadioGroupTextFieldType->GetItemIndex() == fkUnicode) {
        ExampleText = GetUnicodeText() + u" ";
    } else {
        // The same expansion the label's drawing makes, for this moment.
        ObjectProperties scratch;
        scratch.Font = GetFontName();
        scratch.Text = GetFieldText();
        scratch.Type = otText;
        try {
            ExampleText = ExpandAutocodesForScreen(scratch) + u" ";
        } catch (const Exception&) {
            // A parameter that is no number: the label cannot show it either.
            ExampleText = u" ";
        }
    }
    SetLabelText(_LabelFontPreview, ExampleText);
    // The example area follows the label's height: a label 40 high gives an area of 65.
    _PanelExample->SetHeight(_LabelFontPreview->GetHeight() + ExampleAreaExtra);
}

void TFormTextPreview::UpdateExampleFont()
{
    TFont* font = _LabelFontPreview->GetFont();
    // A caption that names an internal-font slot is drawn with the name the group shows for that
    // slot. Any other caption uses CurrentFontName, the last PC font used.
    const int slot = InternalFontSlot(GetFontName());
    font->SetName(slot >= 0 ? InternalFontName(slot) : CurrentFontName);
    font->SetSize(_UpDown1->GetPosition());
    TFontStyles style;
    if (SpeedButtonBold->GetDown())
        style |= fsBold;
    if (SpeedButtonItalic->GetDown())
        style |= fsItalic;
    if (SpeedButtonUnderline->GetDown())
        style |= fsUnderline;
    font->SetStyle(style);
    const bool inverted = SpeedButtonInverted->GetDown();
    // Inverted shows white on black, otherwise black on white.
    _PanelExample->SetColor(inverted ? clBlack : clWhite);
    font->SetColor(inverted ? clWhite : clBlack);
    _PanelExample->SetHeight(_LabelFontPreview->GetHeight() + ExampleAreaExtra);
}

void TFormTextPreview::UseFont(const AnsiString& name)
{
    // Sets both the stored name and the caption that GetFontName returns, then redraws the
    // example.
    CurrentFontName = name;
    _LabelFontName->SetCaption(name);
    UpdateExampleFont();
    _MemoMultiLineChange(this);
}

void TFormTextPreview::_ListBox1Click(TObject*)
{
    const int row = _ListBox1->GetItemIndex();
    if (row < 0)
        return;
    // Mirrors the row into the other list, which was filled by the same call.
    _ListBox2->SetItemIndex(row);
    UseFont(_ListBox1->GetItems()->Get(row));
}

void TFormTextPreview::_ListBox2Click(TObject*)
{
    const int row = _ListBox2->GetItemIndex();
    if (row < 0)
        return;
    _ListBox1->SetItemIndex(row);
    UseFont(_ListBox2->GetItems()->Get(row));
}

// ---------------------------------------------------------------- OK

void TFormTextPreview::ButtonTextPreviewOKClick(TObject*)
{
    const int kind = RadioGroupTextFieldType->GetItemIndex();
    const bool variable = CheckBoxVariable->IsChecked();
    try {
        // Called only for its check: a size that is not an integer throws EConvertError, which the
        // catch below reports.
        GetFontSize();
        switch (kind) {
        case fkInternalFont:
        case fkPcFont:
            if (!variable) {
                // Plain text is rebuilt from the memo's lines before the blank check below.
                SetFieldText(MultiLineFieldText(ItemsOf(_MemoMultiLine->GetLines()), GetFieldText()));
            } else {
                LabeledEditContentChange(this);
                // Variable text counts the content's characters against the width box; 16
                // characters with a width of 15 are refused.
                if (FieldCharacters(WideToAnsi(LabeledEditContent->GetText())) >
                    StrToInt(_EditMaximumContentWidth->GetText())) {
                    ShowDialogMessage(TextContentTooLong);
                    return;
                }
            }
            break;
        case fkCounter:
            EncodeCounterField();
            break;
        case fkDateTime:
            // The printer reads the quantity as a number: a sign would break every redraw.
            if (RadioGroupAdvance->GetItemIndex() != daNone &&
                !IsValidAdvanceQuantity(WideToAnsi(LabeledEditAdvanceQuantity->GetText()))) {
                LabelShowWarning(LabeledEditAdvanceQuantity->GetHint());
                return;
            }
            BuildDateTimeField();
            break;
        case fkShiftCode:
            EncodeShiftCodeField();
            break;
        case fkUnicode:
            // Unicode returns here: the blank check below reads the memo, which this kind does not
            // use.
            if (GetUnicodeText().empty()) {
                ShowDialogMessage(TextNoTextEntered);
                return;
            }
            SetModalResult(mrOk);
            return;
        default:
            // No kind chosen: the dialog stays open.
            return;
        }
    } catch (const EConvertError& error) {
        LabelShowWarning(AnsiToWide(error.Message));
        return;
    }
    // A variable field may have empty content; every other field must pass IsBlankFieldText.
    if (!variable && IsBlankFieldText(GetFieldText())) {
        ShowDialogMessage(TextNoTextEntered);
        return;
    }
    SetModalResult(mrOk);
}

// ---------------------------------------------------------------- variable text

void TFormTextPreview::CheckBoxVariableClick(TObject*)
{
    // The variable panel follows the box even while loading; only the reset below is skipped then.
    _Panel10->SetVisible(CheckBoxVariable->IsChecked());
    if (Loading)
        return;
    LabeledEditPrompt->SetText(u"");
    LabeledEditContent->SetText(u"");
    // A user's toggle starts from an empty prompt and content and the default width of 15.
    _EditMaximumContentWidth->SetText(DefaultVariableWidth);
    LabeledEditContentChange(this);
    SetFieldText("");
}

void TFormTextPreview::LabeledEditContentChange(TObject*)
{
    // Does nothing while loading or for fixed text, so a loaded field is not rebuilt from partly
    // filled boxes.
    if (Loading || !CheckBoxVariable->IsChecked())
        return;
    int width = 0;
    // A width box that holds no integer, e.g. while it is being retyped, leaves the field as it
    // was.
    if (!TryStrToInt(_EditMaximumContentWidth->GetText(), width))
        return;
    // The content box then takes no more characters than the width allows.
    LabeledEditContent->SetMaxLength(width);
    SetFieldText(VariableTextField(WideToAnsi(LabeledEditPrompt->GetText()),
                                   WideToAnsi(LabeledEditContent->GetText()), width));
}

// ---------------------------------------------------------------- date and time

void TFormTextPreview::AddDateElement(const AnsiString& element, bool rebuild)
{
    _ListBoxDateTime->GetItems()->Add(element);
    if (rebuild)
        BuildDateTimeField();
}

void TFormTextPreview::BuildDateTimeField()
{
    // The advance and list handlers also run under other kinds, which must not get a date-time
    // text.
    if (RadioGroupTextFieldType->GetItemIndex() != fkDateTime)
        return;
    TDateTimeParts parts;
    parts.Elements = ItemsOf(_ListBoxDateTime->GetItems());
    // No advance item chosen (-1) is taken as item 0.
    parts.Advance = TDateAdvance(std::max(0, RadioGroupAdvance->GetItemIndex()));
    parts.Quantity = WideToAnsi(LabeledEditAdvanceQuantity->GetText());
    SetFieldText(::BuildDateTimeField(parts));
}

void TFormTextPreview::ButtonAddTextClick(TObject*)
{
    // Empty text adds no element.
    if (!_Edit1->GetText().empty())
        AddDateElement(_Edit1->GetText());
}

void TFormTextPreview::ButtonDayCodeClick(TObject* Sender)
{
    // Any sender that is not one of the four other buttons uses the day table, including the day
    // button itself.
    const TCodeTable& table = Sender == ButtonMonthCode       ? MonthCodeTable
                              : Sender == ButtonYearCode      ? YearCodeTable
                              : Sender == ButtonDayOfWeekCode ? DayOfWeekCodeTable
                              : Sender == ButtonWeekOfYear    ? WeekOfYearCodeTable
                                                              : DayCodeTable;
    // The text must hold one group of characters per table entry: with 2 in the character box and
    // a table of 7 entries, it must be exactly 14 characters.
    const int needed = StrToInt(_EditDateCodeChars->GetText()) * table.Entries;
    if (int(_Edit1->GetText().size()) != needed) {
        // The message carries the needed count in brackets.
        ShowDialogMessage(TextWrongCharacterCount, u" (" + AnsiToWide(IntToStr(needed)) + u")");
        return;
    }
    AddDateElement(CodeTableElement(table, _Edit1->GetText()));
}

void TFormTextPreview::ButtonDeleteItemClick(TObject*)
{
    const int row = _ListBoxDateTime->GetItemIndex();
    // Nothing selected: nothing is deleted.
    if (row < 0)
        return;
    _ListBoxDateTime->GetItems()->Delete(row);
    BuildDateTimeField();
}

void TFormTextPreview::ButtonMoveUpClick(TObject*)
{
    const int row = _ListBoxDateTime->GetItemIndex();
    // The first row, or no selection, cannot move up.
    if (row <= 0)
        return;
    _ListBoxDateTime->GetItems()->Exchange(row, row - 1);
    // The selection follows the moved element, so repeated clicks keep moving it.
    _ListBoxDateTime->SetItemIndex(row - 1);
    BuildDateTimeField();
}

void TFormTextPreview::ButtonMoveDownClick(TObject*)
{
    const int row = _ListBoxDateTime->GetItemIndex();
    // With no selection, or with the last row selected, nothing moves.
    if (row < 0 || row >= _ListBoxDateTime->GetItems()->GetCount() - 1)
        return;
    _ListBoxDateTime->GetItems()->Exchange(row, row + 1);
    _ListBoxDateTime->SetItemIndex(row + 1);
    BuildDateTimeField();
}

void TFormTextPreview::RadioGroupAdvanceClick(TObject*)
{
    // The quantity box shows only for an advance item above daNone.
    LabeledEditAdvanceQuantity->SetVisible(RadioGroupAdvance->GetItemIndex() > daNone);
    BuildDateTimeField();
}

// ---------------------------------------------------------------- counter

TCounterControls TFormTextPreview::ReadCounterControls()
{
    // Text boxes are read as they stand; interpreting them is left to the counter helpers.
    TCounterControls controls;
    controls.Start = WideToAnsi(LabeledEditStartValue->GetText());
    controls.Stop = WideToAnsi(LabeledEditStopValue->GetText());
    controls.Increment = WideToAnsi(LabeledEditIncrement->GetText());
    controls.Repeat = WideToAnsi(LabeledEditRepeat->GetText());
    controls.ResetTo = WideToAnsi(LabeledEditResetTo->GetText());
    controls.PadCharacter = WideToAnsi(LabeledEditPadCharacter->GetText());
    controls.Prefix = WideToAnsi(LabeledEditPrefix->GetText());
    controls.Suffix = WideToAnsi(LabeledEditSuffix->GetText());
    controls.BaseItem = RadioGroupBaseType->GetItemIndex();
    controls.CustomBase = WideToAnsi(LabeledEditCustomBase->GetText());
    controls.ExternalTrigger = CheckBoxUseExternalTrigger->IsChecked();
    controls.TriggerItem = RadioGroupExternalTrigger->GetItemIndex();
    return controls;
}

void TFormTextPreview::ShowCounterControls(const TCounterControls& controls)
{
    LabeledEditStartValue->SetText(AnsiToWide(controls.Start));
    LabeledEditStopValue->SetText(AnsiToWide(controls.Stop));
    LabeledEditIncrement->SetText(AnsiToWide(controls.Increment));
    LabeledEditRepeat->SetText(AnsiToWide(controls.Repeat));
    LabeledEditResetTo->SetText(AnsiToWide(controls.ResetTo));
    LabeledEditPadCharacter->SetText(AnsiToWide(controls.PadCharacter));
    LabeledEditPrefix->SetText(AnsiToWide(controls.Prefix));
    LabeledEditSuffix->SetText(AnsiToWide(controls.Suffix));
    LabeledEditCustomBase->SetText(AnsiToWide(controls.CustomBase));
    CheckBoxUseExternalTrigger->SetCheckedState(controls.ExternalTrigger);
    // A stored trigger item is shown only when the external trigger is on; otherwise the group
    // keeps its item.
    if (controls.ExternalTrigger)
        RadioGroupExternalTrigger->SetItemIndex(controls.TriggerItem);
    // Last: a base choice rebuilds the example and the field text.
    RadioGroupBaseType->SetItemIndex(controls.BaseItem);
    RadioGroupBaseTypeClick(RadioGroupBaseType);
}

void TFormTextPreview::ResetCounterControls()
{
    // The defaults keep the trigger group's current item, so a switch to counter does not reset
    // it.
    TCounterControls defaults;
    defaults.TriggerItem = RadioGroupExternalTrigger->GetItemIndex();
    ShowCounterControls(defaults);
}

void TFormTextPreview::EncodeCounterField()
{
    TCounterControls controls = ReadCounterControls();
    const AnsiString text = ::EncodeCounterField(controls);
    // The increment box is rewritten from the record after encoding, so it shows whatever
    // increment the encoding left there.
    LabeledEditIncrement->SetText(AnsiToWide(controls.Increment));
    SetFieldText(text);
}

void TFormTextPreview::ShowCounterExample()
{
    TCounterControls controls = ReadCounterControls();
    const std::vector<TCounterExampleRow> rows = CounterExample(controls, CounterExampleRows);
    LabeledEditIncrement->SetText(AnsiToWide(controls.Increment));
    // Clears columns 1 to 3 first, since the new example may have fewer rows than the last one;
    // column 0 keeps the row numbers.
    for (int row = 1; row <= CounterExampleRows; ++row)
        for (int column = 1; column <= 3; ++column)
            _StringGrid1->SetCells(column, row, u"");
    for (size_t i = 0; i < rows.size(); ++i) {
        _StringGrid1->SetCells(1, int(i) + 1, AnsiToWide(rows[i].Value));
        _StringGrid1->SetCells(2, int(i) + 1, AnsiToWide(rows[i].IncrementedBy));
        _StringGrid1->SetCells(3, int(i) + 1, AnsiToWide(rows[i].Repetition));
    }
}

void TFormTextPreview::RadioGroupBaseTypeClick(TObject*)
{
    // Only counter fields react; ShowCounterControls calls this for every kind.
    if (RadioGroupTextFieldType->GetItemIndex() != fkCounter)
        return;
    ShowCounterExample();
    EncodeCounterField();
}

void TFormTextPreview::CheckBoxUseExternalTriggerClick(TObject*)
{
    RadioGroupExternalTrigger->SetVisible(CheckBoxUseExternalTrigger->IsChecked());
}

void TFormTextPreview::FitCounterTableHeaders()
{
    TFont* font = _StringGrid1->GetFont();
    std::vector<int> lines, words, counts;
    for (int column = 0; column < CounterColumns; ++column) {
        const WideString header = MessageTexts[size_t(MessageCounterHeaders + column)];
        // Three numbers per header: its width on one line, the width of its widest word and its
        // number of words. "Start value" gives the full width, the wider of its two words, and 2.
        lines.push_back(CanvasTextWidth(font, header));
        int widest = 0, count = 0;
        for (size_t start = 0; start < header.size();) {
            const size_t end = std::min(header.find(u' ', start), header.size());
            // Repeated spaces give empty pieces, which are neither measured nor counted.
            if (end > start) {
                widest = std::max(widest, CanvasTextWidth(font, header.substr(start, end - start)));
                ++count;
            }
            start = end + 1;
        }
        words.push_back(widest);
        counts.push_back(count);
    }
    // The vertical scroll bar's room is kept whether or not it shows.
    auto available = [this] {
        // Room for the columns: the client width less a scroll bar's width and one grid line per
        // column.
        return _StringGrid1->GetClientWidth() - GetSystemMetrics(SM_CXVSCROLL) -
               CounterColumns * _StringGrid1->GetGridLineWidth();
    };
    // The table grows where even the headers' longest words do not fit it:
    // no column is ever scrolled out of sight or cut. The window grows for it.
    const int wordsNeed = WrappedHeadersWidth(words, CounterColumnMinWidth);
    // If even fully wrapped headers do not fit, the grid widens by the shortfall and the window's
    // layout is redone. Needing 300 with 280 available widens it by 20, and available() is
    // measured again afterwards.
    if (wordsNeed > available()) {
        FitToWidth(_StringGrid1, _StringGrid1->GetWidth() + wordsNeed - available());
        FitLayoutToTexts(this);
    }
    const TColumnFit fit = FitColumnsToHeaders(lines, words, counts, CounterColumnMinWidth, available());
    for (int column = 0; column < CounterColumns; ++column)
        _StringGrid1->SetColWidth(column, fit.Widths[size_t(column)]);
    // Kept for OnDrawCell, which redraws the header only when this is 2 or more.
    CounterHeaderLines = fit.HeaderLines;
    TCanvas* canvas = _StringGrid1->GetCanvas();
    canvas->Font->Assign(font);
    // Height of one text line, at least 1.
    const int lineHeight = std::max(1, canvas->TextHeight("Wg"));
    _StringGrid1->SetRowHeight(0, std::max(_StringGrid1->GetDefaultRowHeight(),
                                           CounterHeaderLines * lineHeight + CounterHeaderPadding));
}

void TFormTextPreview::_StringGrid1Click(TObject*)
{
    ShowCounterExample();
    EncodeCounterField();
}

// ---------------------------------------------------------------- shift codes

std::vector<TShiftEntry> TFormTextPreview::ReadShifts()
{
    std::vector<TShiftEntry> shifts;
    // The shift count is the item index plus one, clamped to 1..MaxShifts: no item (-1) reads one
    // shift, item 2 reads three.
    const int count = std::clamp(RadioGroupShiftCodes->GetItemIndex() + 1, 1, MaxShifts);
    for (int shift = 0; shift < count; ++shift)
        shifts.push_back({_EditHour[size_t(shift)]->GetText(), _EditMinute[size_t(shift)]->GetText(),
                          _EditCode[size_t(shift)]->GetText()});
    return shifts;
}

void TFormTextPreview::EncodeShiftCodeField()
{
    // Only for the shift-code kind; clicks in the shift boxes under other kinds leave the field
    // alone.
    if (RadioGroupTextFieldType->GetItemIndex() == fkShiftCode)
        SetFieldText(::EncodeShiftCodeField(ReadShifts()));
}

void TFormTextPreview::ShowShiftPanels()
{
    const int count = RadioGroupShiftCodes->GetItemIndex() + 1;
    for (int shift = 0; shift < MaxShifts; ++shift)
        _PanelShift[size_t(shift)]->SetVisible(shift == 0 || shift < count);
}

void TFormTextPreview::RadioGroupShiftCodesClick(TObject*)
{
    ShowShiftPanels();
    EncodeShiftCodeField();
}

void TFormTextPreview::LoadShiftCodes(const AnsiString& parameters)
{
    const std::vector<AnsiString> fields = SplitShiftCodeFields(parameters);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Fields come in triples of hour, minute and code: field 4 is the minute of shift 1, and
        // field 6 is the hour of shift 2.
        const size_t shift = i / 3;
        TEdit* box = i % 3 == 0 ? _EditHour[shift] : i % 3 == 1 ? _EditMinute[shift] : _EditCode[shift];
        box->SetText(fields[i]);
    }
    // ShiftCountOf turns the field count into a shift count, whose item index is one less.
    RadioGroupShiftCodes->SetItemIndex(ShiftCountOf(int(fields.size())) - 1);
}

// ---------------------------------------------------------------- internal fonts

AnsiString TFormTextPreview::InternalFontName(int slot) const
{
    // A slot outside the group's items gives an empty name.
    if (slot < 0 || slot >= _RadioGroupInternalFont->GetItems()->GetCount())
        return "";
    return _RadioGroupInternalFont->GetItems()->Get(slot);
}

TObjectFontStyle TFormTextPreview::InternalFontStyle(int)
{
    // Every slot reports no style.
    return 0;
}

void TFormTextPreview::FillTrueTypeFontList(TStrings* list)
{
    FillFontList(list);
}

void TFormTextPreview::ApplyInternalFonts()
{
    // Only model class 1 printers read their internal font names; others keep the current names.
    if (PrinterModelClass != 1)
        return;
    InternalFontNames = ReadInternalFontNames();
    for (int slot = 0; slot < InternalFontCount; ++slot) {
        _RadioGroupInternalFont->GetItems()->Put(slot, InternalFontNames[size_t(slot)]);
        SelectSlotFont(InternalFontNames[size_t(slot)], _ComboBoxInternalFont[size_t(slot)], slot + 1);
    }
}

void TFormTextPreview::ApplyInternalFont()
{
    _RadioGroupInternalFontClick(_RadioGroupInternalFont);
}

void TFormTextPreview::_RadioGroupInternalFontClick(TObject*)
{
    SpeedButtonBold->SetDown(false);
    // No slot chosen is taken as slot 0. The caption becomes the internal-font prefix followed by
    // the slot number, so slot 3 ends in "3".
    const int slot = std::max(0, _RadioGroupInternalFont->GetItemIndex());
    _LabelFontName->SetCaption(AnsiString(LabelFormat::InternalFontPrefix) + IntToStr(slot));
    UpdateExampleFont();
    _MemoMultiLineChange(this);
}

void TFormTextPreview::_ComboBoxInternalFont0Change(TObject* Sender)
{
    auto* box = static_cast<TComboBox*>(Sender);
    // The slot is the box's tag; a tag outside the slot range changes nothing.
    const int slot = box->GetTag();
    if (slot < 0 || slot >= InternalFontCount)
        return;
    const AnsiString name = ComboChoice(box);
    // Both the name table and the group's item take the choice, so the example and the next
    // showing use it.
    InternalFontNames[size_t(slot)] = name;
    _RadioGroupInternalFont->GetItems()->Put(slot, name);
}

void TFormTextPreview::CheckBoxSetupInternalfontsClick(TObject*)
{
    _PanelInternalfonts->SetVisible(CheckBoxSetupInternalfonts->IsChecked());
}

void TFormTextPreview::ButtonDownloadListClick(TObject*)
{
    TPrinterFontTexts names, sizes;
    // A failed read leaves every slot as it was.
    if (!ReadFontList(names, sizes))
        return;
    for (int slot = 0; slot < InternalFontCount; ++slot) {
        SelectSlotFont(names[size_t(slot)], _ComboBoxInternalFont[size_t(slot)], slot + 1);
        // Called directly so the names and group items follow each box's new selection.
        _ComboBoxInternalFont0Change(_ComboBoxInternalFont[size_t(slot)]);
    }
    // Refreshes the caption and the example for the chosen slot.
    ApplyInternalFont();
}

void TFormTextPreview::ButtonSaveInternalListClick(TObject*)
{
    TInternalFontNames names;
    for (int slot = 0; slot < InternalFontCount; ++slot)
        names[size_t(slot)] = ComboChoice(_ComboBoxInternalFont[size_t(slot)]);
    if (!WriteInternalFontNames(names))
        ShowDialogMessage(TextProblemWritingFile);
}

// ---------------------------------------------------------------- loading

void TFormTextPreview::LoadFieldIntoEditor(int fontSize, int textFieldType, const WideString& unicodeText,
                                           TObjectFontStyle fontStyle, const AnsiString& fontName,
                                           int inverse, const AnsiString& text)
{
    // Loading stays set through the whole fill, so the kind, variable and content handlers keep
    // the stored text instead of clearing or rebuilding it.
    Loading = true;
    _UpDown1->SetPosition(fontSize);
    _EditFontSize->SetText(IntToStr(fontSize));

    ShowVariableText(
        {CheckBoxVariable, _Panel10, LabeledEditPrompt, _EditMaximumContentWidth, LabeledEditContent}, text);
    // The memo gets the stored text as it is; the multi-line kinds replace it below.
    _MemoMultiLine->SetText(text);

    SpeedButtonInverted->SetDown(inverse != 0);
    LabeledEditAdvanceQuantity->SetText(u"");
    _Edit1->SetText("");

    // Stored types map onto the group's kinds, with each multi-line type sharing its single-line
    // kind. An unknown type leaves the group as it is.
    int kind = -1;
    switch (textFieldType) {
    case tfInternalFont:
    case tfMultiLineInternal:
        kind = fkInternalFont;
        break;
    case tfPcFont:
    case tfMultiLinePc:
        kind = fkPcFont;
        break;
    case tfCounter:
        kind = fkCounter;
        break;
    case tfDateTime:
        kind = fkDateTime;
        break;
    case tfShiftCode:
        kind = fkShiftCode;
        break;
    case tfUnicode:
        kind = fkUnicode;
        break;
    default:
        break;
    }
    if (kind >= 0) {
        // When the kind is already selected, its handler runs directly so the pages and controls
        // are set up for this field.
        if (RadioGroupTextFieldType->GetItemIndex() == kind)
            RadioGroupTextFieldTypeClick(RadioGroupTextFieldType);
        else
            RadioGroupTextFieldType->SetItemIndex(kind);
    }

    switch (textFieldType) {
    case tfCounter:
        // Counter parameters follow the first 9 characters of the text; a shorter text decodes as
        // empty.
        ShowCounterControls(DecodeCounterField(text.size() > 9 ? text.substr(9) : AnsiString()));
        break;
    case tfDateTime: {
        const TDateTimeParts parts = ParseDateTimeField(text);
        RadioGroupAdvance->SetItemIndex(parts.Advance);
        LabeledEditAdvanceQuantity->SetText(AnsiToWide(parts.Quantity));
        _ListBoxDateTime->GetItems()->Clear();
        for (const AnsiString& element : parts.Elements)
            _ListBoxDateTime->GetItems()->Add(element);
        // Set again after the list is filled, keeping the stored text.
        _MemoMultiLine->SetText(text);
        break;
    }
    case tfShiftCode:
        // Shift parameters follow the first 12 characters; a shorter text gives no fields.
        LoadShiftCodes(text.size() > 12 ? text.substr(12) : AnsiString());
        _MemoMultiLine->SetText(text);
        break;
    case tfMultiLineInternal:
    case tfMultiLinePc:
        // Multi-line text follows the first 12 characters, and its escaped separators become line
        // breaks in the memo.
        _MemoMultiLine->SetText(EscToLineBreaks(text.size() > 12 ? std::string_view(text).substr(12) : ""));
        break;
    case tfUnicode:
        SetEditText(LabeledEditUnicodeText, unicodeText);
        break;
    default:
        break;
    }

    // An internal font selects its slot when the slot is known; otherwise the group keeps its
    // item. Other fonts are selected in the lists and bring their stored style.
    const int slot = InternalFontSlot(fontName);
    if (LabelFormat::IsInternalFont(fontName)) {
        if (slot >= 0)
            _RadioGroupInternalFont->SetItemIndex(slot);
        ApplyInternalFont();
    } else {
        SelectFontInLists(_ListBox1, _ListBox2, fontName);
        UseFont(fontName);
        // Style bits are taken from the stored style only for fonts that are not internal.
        SpeedButtonBold->SetDown(fontStyle & ofsBold);
        SpeedButtonItalic->SetDown(fontStyle & ofsItalic);
        SpeedButtonUnderline->SetDown(fontStyle & ofsUnderline);
    }
    UpdateExampleFont();
    _MemoMultiLineChange(this);
    // Cleared last, after the example has been refreshed.
    Loading = false;
}
