/*
 * Runs the barcode dialog. LoadBarcode fills the controls with Loading set. Afterwards every
 * change to type, options, font, size or memo funnels into _ComboBoxBarcodeTypeChange, which
 * builds a symbol through SetupBarcode in the one handle the form allocates and passes the result
 * to DrawExample. Edits of content, prompt and width go first through
 * _EditMaximumContentWidthChange; it rewrites the memo, and the memo's own change then redraws.
 * DrawExample paints the symbol or the library's message and keeps the result for
 * GetExampleResult. ButtonBarcodeOKClick checks content and numbers before mrOk, after which
 * StoreBarcode writes the controls back.
 */
#include "app/dialogs/FormBarcode.h"

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FieldText.h"
#include "label/Autocodes.h"
#include "label/LabelFormat.h"
#include "label/MainWindowServices.h"
#include "label/ObjectImages.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/UpDown.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/IntConv.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

TFormBarcode* FormBarcode = nullptr;

namespace {

// Caption given to the font name when the user font is switched off, and when a loaded object has
// no font at all.
constexpr const char* DefaultInternalFont = "INTERNAL5";
// Font passed to InstalledFontFor when the user font is switched on while an internal font is
// shown.
constexpr const char* DefaultPcFont = "Arial";
// Width written whenever the variable checkbox is clicked; through _EditMaximumContentWidthChange
// it also becomes the content edit's length limit.
constexpr const char* DefaultVariableWidth = "15";
// Index of RadioGroupAlignment selected when the user font is switched off.
constexpr int AlignmentCentre = 1;
constexpr TColor ValidColour = TColor(0x008000);   // red 0, green 128, blue 0
constexpr TColor InvalidColour = TColor(0x0000FF); // red 255

} // namespace

// Handle is created once here and reused by every redraw, so each SetupBarcode call rebuilds the
// same barcode rather than a new one.
TFormBarcode::TFormBarcode(TComponent* AOwner) : TUniForm(AOwner, "FormBarcode"), Handle(BarcodeAlloc())
{
    Bind(PageControlBarcode, "PageControlBarcode");
    Bind(_TabSheetBarcode, "_TabSheetBarcode");
    Bind(_TabSheetFont, "_TabSheetFont");
    Bind(_ComboBoxBarcodeType, "_ComboBoxBarcodeType");
    Bind(HumanReadablesCheckBox, "HumanReadablesCheckBox");
    Bind(CheckBoxTextAbove, "CheckBoxTextAbove");
    Bind(RadioGroupAlignment, "RadioGroupAlignment");
    Bind(LabeledEditWidth, "LabeledEditWidth");
    Bind(_UpDownBarWidth, "_UpDownBarWidth");
    Bind(CheckBoxUserFont, "CheckBoxUserFont");
    Bind(_PanelFontSize, "_PanelFontSize");
    Bind(_EditFontSize, "_EditFontSize");
    Bind(_UpDownFontSize, "_UpDownFontSize");
    Bind(_LabelFontName, "_LabelFontName");
    Bind(_ListBox1, "_ListBox1");
    Bind(_ListBox2, "_ListBox2");
    Bind(_EditWidth, "_EditWidth");
    Bind(_EditHeight, "_EditHeight");
    Bind(LabeledEditContent, "LabeledEditContent");
    Bind(CheckBoxVariable, "CheckBoxVariable");
    Bind(_Panel10, "_Panel10");
    Bind(LabeledEditPrompt, "LabeledEditPrompt");
    Bind(_EditMaximumContentWidth, "_EditMaximumContentWidth");
    Bind(_MemoMultiLine, "_MemoMultiLine");
    Bind(_ImageBarCode, "_ImageBarCode");
    Bind(LabelType, "LabelType");
    Bind(_Label5, "_Label5");
    Bind(ButtonBarcodeOK, "ButtonBarcodeOK");
    Bind(ButtonCancelTextPreview, "ButtonCancelTextPreview");

    OnShow = [this](TObject* sender) { FormShow(sender); };
    // One handler serves every control that changes the symbol; it returns at once while the form
    // is hidden or Loading is set.
    auto redraw = [this](TObject* sender) { _ComboBoxBarcodeTypeChange(sender); };
    _ComboBoxBarcodeType->OnChange = redraw;
    HumanReadablesCheckBox->OnClick = redraw;
    CheckBoxTextAbove->OnClick = redraw;
    RadioGroupAlignment->OnClick = redraw;
    _MemoMultiLine->OnChange = redraw;
    // The example follows the module width and the readable line's size too.
    LabeledEditWidth->OnChange = redraw;
    _EditFontSize->OnChange = redraw;
    // All three edits get the plain handler first; the loop below replaces it for content and
    // prompt, so only the maximum width edit keeps it.
    for (TCustomEdit* edit :
         std::initializer_list<TCustomEdit*>{LabeledEditContent, LabeledEditPrompt, _EditMaximumContentWidth})
        edit->OnChange = [this](TObject* sender) { _EditMaximumContentWidthChange(sender); };
    // The content is kept in the code page of labels: what it cannot hold is
    // refused as it is typed (the edit then reports its text again).
    for (TUniLabeledEdit* edit : {LabeledEditContent, LabeledEditPrompt})
        edit->OnChange = [this, edit](TObject* sender) {
            // A refused text does not reach the memo here; only text the code page can hold is
            // copied on.
            if (!RefuseOutsideCodePage(edit, TextCharacterOutsideBarcodeCodePage))
                _EditMaximumContentWidthChange(sender);
        };
    CheckBoxVariable->OnClick = [this](TObject* sender) { CheckBoxVariableClick(sender); };
    CheckBoxUserFont->OnClick = [this](TObject* sender) { CheckBoxUserFontClick(sender); };
    ButtonBarcodeOK->OnClick = [this](TObject* sender) { ButtonBarcodeOKClick(sender); };
    // Enter moves the up-down to the typed size and clears the key so it goes no further; StrToInt
    // raises on text that is no number.
    _EditFontSize->OnKeyPress = [this](TObject*, char& key) {
        if (key == '\r') {
            _UpDownFontSize->SetPosition(StrToInt(_EditFontSize->GetText()));
            key = 0;
        }
    };
    // The two font lists stay on the same row: a click copies the row to the other list, shows
    // that font's name and redraws. A click on no row (index -1) does nothing.
    auto fontClick = [this](TListBox* list, TListBox* other) {
        const int row = list->GetItemIndex();
        if (row < 0)
            return;
        other->SetItemIndex(row);
        _LabelFontName->SetCaption(list->GetItems()->Get(row));
        _ComboBoxBarcodeTypeChange(list);
    };
    _ListBox1->OnClick = [this, fontClick](TObject*) { fontClick(_ListBox1, _ListBox2); };
    _ListBox2->OnClick = [this, fontClick](TObject*) { fontClick(_ListBox2, _ListBox1); };

    // Both lists are filled from the same font list, so one row index names the same font in each,
    // which the click handler relies on; row 0 starts selected.
    MakeFontSampleList(_ListBox1);
    FillFontList(_ListBox1->GetItems());
    FillFontList(_ListBox2->GetItems());
    _ListBox1->SetItemIndex(0);
}

AnsiString TFormBarcode::GenerateBarcodeError(BarcodeResult code)
{
    return ::GenerateBarcodeError(code);
}

bool TFormBarcode::DoesFontExistOnThisPC(const AnsiString& name)
{
    if (LabelFormat::IsInternalFont(name))
        return true;
    // The list is filled anew on every call; nothing is kept between calls.
    TStringList fonts;
    FillFontList(&fonts);
    for (int i = 0; i < fonts.GetCount(); ++i)
        if (AnsiCompareText(fonts.Get(i), name) == 0)
            return true;
    ShowDialogMessage(TextFontNotFound, u" : '" + AnsiToWide(name) + u"'");
    return false;
}

void TFormBarcode::SelectExternalFont(const AnsiString& name)
{
    // The caption is set to the name as given, whatever the lists hold; that caption is the font
    // the example and StoreBarcode use.
    SelectFontInLists(_ListBox1, _ListBox2, name);
    _LabelFontName->SetCaption(name);
}

void TFormBarcode::FormShow(TObject*)
{
    // The redraw handler does nothing while the form is hidden, so the first example is drawn here
    // once it shows.
    _ComboBoxBarcodeTypeChange(this);
}

void TFormBarcode::_ComboBoxBarcodeTypeChange(TObject*)
{
    if (!GetVisible() || Loading)
        return;
    // Content limit: 0 with fixed content, otherwise the typed maximum width; a width that is no
    // number leaves the previous limit. The symbology's own maximum below may replace either.
    int maxWidth = 0;
    if (!CheckBoxVariable->IsChecked())
        LabeledEditContent->SetMaxLength(0);
    else if (TryStrToInt(_EditMaximumContentWidth->GetText(), maxWidth))
        LabeledEditContent->SetMaxLength(maxWidth);

    // For printer model class 1 the user font is forced on and its checkbox hidden; for any other
    // class it is shown and usable.
    if (PrinterModelClass == 1) {
        if (!CheckBoxUserFont->IsChecked())
            CheckBoxUserFont->SetCheckedState(true);
        CheckBoxUserFont->SetEnabled(false);
        CheckBoxUserFont->SetVisible(false);
    } else {
        CheckBoxUserFont->SetEnabled(true);
        CheckBoxUserFont->SetVisible(true);
    }

    const AnsiString font = _LabelFontName->GetCaption();
    // Bar width starts from the up-down and takes the typed width when it parses. With an internal
    // font the font size is derived from that width by BarcodeTextHeight.
    int barWidth = _UpDownBarWidth->GetPosition();
    TryStrToInt(WideToAnsi(LabeledEditWidth->GetText()), barWidth);
    if (LabelFormat::IsInternalFont(font))
        _UpDownFontSize->SetPosition(BarcodeTextHeight(barWidth));

    // Stays BARCODE_E_NOT_IMPLEMENTED for item 0 or no selection (-1), so the example shows that
    // message and OK is disabled.
    BarcodeResult result = BARCODE_E_NOT_IMPLEMENTED;
    const int item = _ComboBoxBarcodeType->GetItemIndex();
    WideString typeText = u"1D";
    if (item >= 1) {
        // A positive maximum replaces the limit set above: with a variable width of 15 and a
        // maximum of 20, the content edit ends with a limit of 20.
        const int maxLength = BarcodeGetMaxDataLength(MapBarcodeType(item));
        if (maxLength > 0)
            LabeledEditContent->SetMaxLength(maxLength);
        // Placeholders in the memo are expanded on a throwaway barcode object with the chosen
        // font, so the example encodes the expanded text rather than the placeholders.
        ObjectProperties scratch;
        scratch.Type = otBarcode;
        scratch.Text = _MemoMultiLine->GetText();
        scratch.Font = font;
        AnsiString expanded;
        try {
            expanded = ExpandAutocodes(scratch);
            // Same pattern as the bar width: up-down value first, typed text if it parses.
            int fontSize = _UpDownFontSize->GetPosition();
            TryStrToInt(_EditFontSize->GetText(), fontSize);
            result = SetupBarcode(nullptr, Handle.get(), item, RadioGroupAlignment->GetItemIndex(), 0,
                                  expanded, font, fontSize, CheckBoxTextAbove->IsChecked(),
                                  HumanReadablesCheckBox->IsChecked(), barWidth);
        } catch (const Exception&) {
            // A placeholder whose parameter is no number.
            result = BARCODE_E_SYNTAX;
        }
        // A positive column count from the handle is shown as 2D, otherwise 1D; with a known
        // maximum length, TextBarcodeMaxSize adds it to the caption.
        typeText = BarcodeGet2DColumns(Handle.get()) > 0 ? u"2D" : u"1D";
        if (maxLength > 0)
            typeText = MessageText(TextBarcodeMaxSize, {typeText, maxLength});
    }
    LabelType->SetCaption(typeText);
    DrawExample(result);
}

void TFormBarcode::DrawExample(BarcodeResult result)
{
    // Records the result for GetExampleResult, then resizes the bitmap to the image and clears it
    // white every time, so a failure leaves a blank area, not the previous symbol.
    ExampleResult = result;
    TBitmap* picture = _ImageBarCode->GetPicture()->GetBitmap();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(_ImageBarCode->GetWidth(), _ImageBarCode->GetHeight());
    TCanvas* canvas = picture->Canvas;
    const TRect rect(0, 0, _ImageBarCode->GetWidth(), _ImageBarCode->GetHeight());
    canvas->Brush->SetColor(clWhite);
    canvas->Pen->SetColor(clWhite);
    canvas->Rectangle(rect);
    canvas->Pen->SetColor(clBlack);
    if (result == BARCODE_OK) {
        // The example shows what it can of a symbol larger than the example area.
        BarcodeSetMustFit(Handle.get(), 0);
        BarcodeDraw(Handle.get(), canvas, &rect);
        ButtonBarcodeOK->SetEnabled(true);
        // Green verdict with OK enabled on success; otherwise the library's message in red with OK
        // disabled.
        SetLabelText(_Label5, MessageTexts[TextBarcodeValid]);
        _Label5->GetFont()->SetColor(ValidColour);
    } else {
        SetLabelText(_Label5, BarcodeMessageText(result));
        _Label5->GetFont()->SetColor(InvalidColour);
        ButtonBarcodeOK->SetEnabled(false);
    }
    picture->SetModified(true);
    _ImageBarCode->Repaint();
}

void TFormBarcode::_EditMaximumContentWidthChange(TObject*)
{
    // Rebuilds the memo, whose change event then redraws. Fixed content is copied as it stands;
    // variable content becomes VariableTextField of prompt, content and width. While the width is
    // no number, e.g. an emptied edit, the memo keeps its last text.
    if (Loading)
        return;
    if (!CheckBoxVariable->IsChecked()) {
        _MemoMultiLine->SetText(WideToAnsi(LabeledEditContent->GetText()));
        return;
    }
    int width = 0;
    if (!TryStrToInt(_EditMaximumContentWidth->GetText(), width))
        return;
    // The same width limits the content edit, matching the FieldCharacters check OK makes.
    LabeledEditContent->SetMaxLength(width);
    _MemoMultiLine->SetText(VariableTextField(WideToAnsi(LabeledEditPrompt->GetText()),
                                              WideToAnsi(LabeledEditContent->GetText()), width));
}

void TFormBarcode::CheckBoxVariableClick(TObject*)
{
    // An early return while loading leaves the panel and fields as LoadBarcode set them.
    if (Loading)
        return;
    _Panel10->SetVisible(CheckBoxVariable->IsChecked());
    // Loading is raised around these three writes so their change events do not rebuild the memo
    // one by one; the memo is then emptied and rebuilt once.
    Loading = true;
    LabeledEditPrompt->SetText(u"");
    LabeledEditContent->SetText(u"");
    _EditMaximumContentWidth->SetText(DefaultVariableWidth);
    Loading = false;
    _MemoMultiLine->SetText("");
    _EditMaximumContentWidthChange(this);
}

void TFormBarcode::ShowFontControls(bool userFont)
{
    // The font tab and size panel appear, and text position and alignment become editable, only
    // with a user font.
    _TabSheetFont->SetTabVisible(userFont);
    _PanelFontSize->SetVisible(userFont);
    CheckBoxTextAbove->SetEnabled(userFont);
    RadioGroupAlignment->SetEnabled(userFont);
}

void TFormBarcode::CheckBoxUserFontClick(TObject*)
{
    // The layout follows the checkbox even while loading; only a user click changes the font.
    const bool userFont = CheckBoxUserFont->IsChecked();
    ShowFontControls(userFont);
    if (Loading)
        return;
    if (userFont) {
        const AnsiString font = _LabelFontName->GetCaption();
        // On: an internal font is replaced by what InstalledFontFor gives for Arial, a PC font is
        // kept. Off: the internal default returns with text not above and centre alignment.
        SelectExternalFont(LabelFormat::IsInternalFont(font) ? InstalledFontFor(DefaultPcFont) : font);
    } else {
        _LabelFontName->SetCaption(DefaultInternalFont);
        CheckBoxTextAbove->SetCheckedState(false);
        RadioGroupAlignment->SetItemIndex(AlignmentCentre);
    }
    _ComboBoxBarcodeTypeChange(this);
}

void TFormBarcode::ButtonBarcodeOKClick(TObject*)
{
    const AnsiString content = WideToAnsi(LabeledEditContent->GetText());
    // Variable content must fit the width, e.g. width "15" refuses 16 characters, and a width that
    // is no number refuses any content; it may be empty. Fixed content must not be empty.
    if (CheckBoxVariable->IsChecked()) {
        // The width counts characters, as the edit's limit does.
        int width = 0;
        if (!TryStrToInt(_EditMaximumContentWidth->GetText(), width) || FieldCharacters(content) > width) {
            ShowDialogMessage(TextContentTooLong);
            return;
        }
    } else if (content.empty()) {
        ShowDialogMessage(TextNoTextEntered);
        return;
    }
    // The caller takes these as numbers: refuse what it could not take.
    try {
        // Results are discarded; the parses only raise EConvertError, whose message becomes the
        // warning while the dialog stays open.
        AnsiStrToFloatDot(_EditWidth->GetText());
        AnsiStrToFloatDot(_EditHeight->GetText());
        StrToInt(WideToAnsi(LabeledEditWidth->GetText()));
        StrToInt(_EditFontSize->GetText());
    } catch (const EConvertError& error) {
        LabelShowWarning(AnsiToWide(error.Message));
        return;
    }
    SetModalResult(mrOk);
}

void TFormBarcode::LoadBarcode(const ObjectProperties& object)
{
    // With Loading set, neither the redraw nor the memo rebuild runs; nothing is drawn at the end,
    // so the next change or FormShow draws.
    Loading = true;
    _MemoMultiLine->SetText(object.GetText());
    // ShowVariableText sets the variable checkbox, panel, prompt, width and content from the same
    // stored text the memo just got.
    ShowVariableText(
        {CheckBoxVariable, _Panel10, LabeledEditPrompt, _EditMaximumContentWidth, LabeledEditContent},
        object.GetText());
    // Bar types above 76 fall back to item 0, which draws no example and keeps OK disabled.
    _ComboBoxBarcodeType->SetItemIndex(object.GetBarType() <= 76 ? object.GetBarType() : 0);
    HumanReadablesCheckBox->SetCheckedState(object.GetReadable() != 0);
    CheckBoxTextAbove->SetCheckedState(object.GetTextPosition() != 0);
    // A new barcode comes without a font: it starts with the internal one, as
    // "Change font" unchecked gives, so that the label never stores an empty
    // font name (the reader refuses it and the barcode would be lost).
    const AnsiString font = object.GetFont().substr(0, object.GetFont().find(LabelFormat::Esc));
    _LabelFontName->SetCaption(font.empty() ? AnsiString(DefaultInternalFont) : font);
    // Size and bar width go into both the up-downs and the edits, since the redraw reads the
    // up-down first and then prefers parsable edit text.
    _UpDownFontSize->SetPosition(object.GetSize());
    _EditFontSize->SetText(IntToStr(object.GetSize()));
    _EditWidth->SetText(FormatFloat("0.00", object.GetWidth()));
    _EditHeight->SetText(FormatFloat("0.00", object.GetHeight()));
    RadioGroupAlignment->SetItemIndex(object.GetAlignment());
    _UpDownBarWidth->SetPosition(object.GetBarWidth());
    LabeledEditWidth->SetText(AnsiToWide(IntToStr(object.GetBarWidth())));
    // The user font is on only for a non-empty name that is not internal; this test and the
    // selection below use the full stored name, not the cut one.
    const bool userFont = !font.empty() && !LabelFormat::IsInternalFont(object.GetFont());
    CheckBoxUserFont->SetCheckedState(userFont);
    ShowFontControls(userFont);
    if (userFont)
        SelectExternalFont(object.GetFont());
    Loading = false;
}

void TFormBarcode::StoreBarcode(ObjectProperties& object)
{
    // No checks here: StrToInt and AnsiStrToFloatDot raise on text that is no number, which OK
    // refuses beforehand.
    object.SetText(_MemoMultiLine->GetText());
    // std::max stores an unselected combo (-1) as 0 instead of letting it wrap to 65535 in
    // uint16_t.
    object.SetBarType(uint16_t(std::max(0, _ComboBoxBarcodeType->GetItemIndex())));
    object.SetBarWidth(StrToInt(WideToAnsi(LabeledEditWidth->GetText())));
    object.SetReadable(HumanReadablesCheckBox->IsChecked() ? 1 : 0);
    object.SetTextPosition(CheckBoxTextAbove->IsChecked() ? 1 : 0);
    // The caption is stored as shown, so a barcode loaded without a font is saved with the
    // internal default.
    object.SetFont(_LabelFontName->GetCaption());
    object.SetAlignment(uint16_t(std::max(0, RadioGroupAlignment->GetItemIndex())));
    object.SetSize(StrToInt(_EditFontSize->GetText()));
    object.SetWidth(float(AnsiStrToFloatDot(_EditWidth->GetText())));
    object.SetHeight(float(AnsiStrToFloatDot(_EditHeight->GetText())));
}
