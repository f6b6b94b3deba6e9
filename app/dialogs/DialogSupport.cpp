/*
 * Holds what the object dialogs share: warnings from the message table, refusal of characters the
 * ANSI code page cannot hold, the font lists with their drawn samples, and small accessors of the
 * wide controls. Refusals take two paths. InstallCodePageRefusal registers a handler for plain
 * edits that picks its message by the name of the edit's form, and RefuseOutsideCodePage checks a
 * wide edit's text after it changed. Both end in ShowRefusal, which names every refused character
 * when there are few and shortens the list when there are many. Font samples are measured and
 * drawn by handlers that switch the list's canvas font to each item's own font.
 */
#include "app/dialogs/DialogSupport.h"

#include "app/dialogs/FieldText.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/controls/OwnerDraw.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/gui/windows/CodePageInput.h"
#include "platform/os/CodePages.h"
#include "platform/os/Fonts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/IntConv.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

namespace {

constexpr const char* SampleAlphabet = " - abcdefghijklmnopqrstuvwxyz";
// Items are measured at one size and drawn at a slightly larger one.
constexpr int SampleMeasureSize = 16;
constexpr int SampleDrawSize = 18;
constexpr int SampleItemGap = 5;

} // namespace

void ShowDialogMessage(int entry, const WideString& after)
{
    // The text after it is joined on with no separator.
    LabelShowWarning(MessageTexts[size_t(entry)] + after);
}

namespace {

// The text field editor's name of its Unicode kind, as the language has it.
WideString UnicodeKindName(TComponent* editor)
{
    // Item 5 of the editor's kind group is the Unicode kind's caption in the current language.
    constexpr int UnicodeKind = 5;
    // A null editor, a form without the group, or a group with too few items gives an empty name.
    auto* kinds =
        editor ? qobject_cast<TUniRadioGroup*>(editor->FindComponent("RadioGroupTextFieldType")) : nullptr;
    if (kinds && kinds->GetItems()->GetCount() > UnicodeKind)
        return kinds->GetItems()->Get(UnicodeKind);
    return {};
}

// A refusal names every character when there are few; of many (a paste of
// a whole text) the first few and how many more, in a box of a few lines.
constexpr size_t RefusedCharactersNamed = 10;

void ShowRefusal(int entry, const WideString& characters, TComponent* editor)
{
    const size_t count = CharacterCount(characters);
    // With 14 refused characters the message names the first 10, says 4 more, and gives the ANSI
    // code page. With 10 or fewer, the entry's message gets all of them, the code page and the
    // Unicode kind name.
    if (count > RefusedCharactersNamed)
        LabelShowWarning(MessageText(TextManyCharactersOutsideCodePage,
                                     {FirstCharacters(characters, RefusedCharactersNamed),
                                      int(count - RefusedCharactersNamed), int(GetACP())}));
    else
        LabelShowWarning(MessageText(entry, {characters, int(GetACP()), UnicodeKindName(editor)}));
}

} // namespace

void InstallCodePageRefusal()
{
    SetCharactersRefusedHandler([](HWND wnd, const WideString& characters) {
        // A handle with no control, or a control on no form, leaves the name empty and gets the
        // field message.
        TWinControl* control = FindControl(wnd);
        TCustomForm* form = control ? GetParentForm(control) : nullptr;
        const AnsiString name = form ? form->GetName() : AnsiString();
        const int entry = name == "FormTextPreview" ? TextCharacterOutsideTextCodePage
                          : name == "FormBarcode"   ? TextCharacterOutsideBarcodeCodePage
                                                    : TextCharacterOutsideFieldCodePage;
        ShowRefusal(entry, characters, form);
    });
}

bool RefuseOutsideCodePage(TUniCustomEdit* edit, int entry)
{
    const WideString text = edit->GetText();
    const WideString refused = CharactersOutsideCodePage(text);
    // When nothing is refused, the edit is left untouched.
    if (refused.empty())
        return false;
    // The refused characters are taken out before the warning appears, so the box shows over the
    // cleaned text.
    edit->SetText(WithoutCharacters(text, refused));
    ShowRefusal(entry, refused, GetParentForm(edit));
    return true;
}

void FillFontList(TStrings* list)
{
    list->BeginUpdate();
    list->Clear();
    TStrings* fonts = Screen->Fonts();
    for (int i = 0; i < fonts->GetCount(); ++i)
        list->Add(fonts->Get(i));
    list->EndUpdate();
}

AnsiString InstalledFontFor(const char* name)
{
    // An empty match means no family stands in for the font, so the name itself is proposed.
    const std::string matched = MatchingFontFamily(name);
    return matched.empty() ? AnsiString(name) : AnsiString(matched);
}

void MakeFontSampleList(TListBox* list)
{
    list->SetStyle(TCustomListBox::lbOwnerDrawVariable);
    // Each row is 16-point "Wg" high plus a gap of 5. Drawing at 18 points uses part of that gap.
    list->OnMeasureItem = [list](TWinControl*, int index, int& height) {
        TCanvas* canvas = list->GetCanvas();
        canvas->Font->SetName(list->GetItems()->Get(index));
        canvas->Font->SetSize(SampleMeasureSize);
        height = canvas->TextHeight("Wg") + SampleItemGap;
    };
    list->OnDrawItem = [list](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        TCanvas* canvas = list->GetCanvas();
        canvas->FillRect(rect);
        const AnsiString name = list->GetItems()->Get(index);
        canvas->Font->SetName(name);
        canvas->Font->SetSize(SampleDrawSize);
        // The name and the alphabet are both drawn in the item's own font, 2 pixels in from the
        // left.
        canvas->TextOut(rect.Left + 2, rect.Top, name + SampleAlphabet);
    };
}

int SelectFontInLists(TListBox* sampleList, TListBox* plainList, const AnsiString& name)
{
    TStrings* items = sampleList->GetItems();
    // An unknown name selects the last item; an empty list gives -1, no selection. The plain list
    // gets the same row index, so both lists must hold the same fonts in the same order.
    int row = items->GetCount() - 1;
    for (int i = 0; i < items->GetCount(); ++i)
        if (items->Get(i) == name) {
            row = i;
            break;
        }
    sampleList->SetItemIndex(row);
    plainList->SetItemIndex(row);
    return row;
}

void SetLabelText(TUniLabel* label, const WideString& text)
{
    label->SetCaption(text);
}

WideString GetEditText(TUniCustomEdit* edit)
{
    return edit->GetText();
}

void SetEditText(TUniCustomEdit* edit, const WideString& text)
{
    edit->SetText(text);
}

void ShowVariableText(const TVariableTextControls& controls, const AnsiString& text)
{
    TVariableTextParts variable;
    const bool isVariable = SplitVariableTextField(text, variable);
    controls.Variable->SetCheckedState(isVariable);
    controls.Panel->SetVisible(isVariable);
    if (isVariable) {
        controls.Prompt->SetText(variable.Prompt);
        controls.MaximumWidth->SetText(IntToStr(variable.Width));
        // For plain text the width limit is lifted by setting it to 0, which in the VCL means no
        // maximum length.
        controls.Content->SetMaxLength(variable.Width);
        controls.Content->SetText(variable.Content);
    } else {
        controls.Content->SetMaxLength(0);
        controls.Content->SetText(text);
    }
}

AnsiString ComboChoice(TCustomComboBox* combo)
{
    const int index = combo->GetItemIndex();
    // No selection (-1) or an index past the items gives "".
    return index >= 0 && index < combo->GetItems()->GetCount() ? combo->GetItems()->Get(index) : AnsiString();
}
