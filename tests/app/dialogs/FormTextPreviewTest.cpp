// The text field editor filled through its controls as a user fills it: what
// the caller receives on OK for every kind of field, what OK refuses and with
// which message, loading stored fields back, and the example line against the
// placeholder expansion the label drawing uses.
#include "tests/app/dialogs/DialogTestSupport.h"

#include "app/dialogs/CounterSetup.h"
#include "app/dialogs/FormTextPreview.h"
#include "label/Autocodes.h"
#include "label/LabelFormat.h"
#include "platform/gui/comctrls/StringGrid.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/graphics/Font.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/os/CodePages.h"
#include "platform/os/Fonts.h"
#include "tests/support/AnsiPageBack.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniGrids.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <algorithm>
#include <numeric>

namespace {

using namespace dialogtest;
using Kind = TFormTextPreview::TFieldKind;

// The ESC byte that separates the parts of a stored field text: prompt from content, one line from
// the next, counter and shift fields from each other. The expected strings below are built with
// it.
const std::string Esc(1, '\x1b');

// Each test starts from a text object with internal font INTERNAL5, size 10 and empty text. Editor
// points at the editor form that EditTextField shows.
class TextEditorTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Editor = FormTextPreview;
        Object.SetType(otText);
        Object.SetFont("INTERNAL5");
        Object.SetSize(10);
        Object.SetText("");
    }
    // Opens the editor on Object as the text command does, runs `fill` and
    // presses OK; true when the editor closed with OK and Object took its values.
    bool Edit(std::function<void()> fill, bool* stayedOpen = nullptr)
    {
        // The actions must be registered before EditTextField, because the editor is open only
        // during that call. `fill` runs while it is shown, then OK is pressed. `stayedOpen`
        // reports whether OK left the editor open.
        WhenOpen(Editor, Editor->ButtonTextPreviewOK, Editor->ButtonCancelTextPreview, std::move(fill),
                 stayedOpen);
        return EditTextField(Object);
    }
    // The field kinds double as item indices of the kind radio group, so a kind is chosen by
    // index.
    void ChooseKind(Kind kind) { Editor->RadioGroupTextFieldType->SetItemIndex(kind); }
    // Some buttons are reached only by their object name; Find looks the button up on the editor
    // and the click goes through the control.
    void Press(const char* name) { ClickControl(Find<TUniButton>(Editor, name)); }

    TFormTextPreview* Editor = nullptr;
    ObjectProperties Object;
};

TEST_F(TextEditorTest, TwoLinesOfInternalFontTextBecomeAMultiLineField)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkInternalFont);
        Editor->_MemoMultiLine->SetText("AB\r\nCD");
    }));
    // "AB\r\nCD" is stored as "@MULTI_LINE@AB", ESC, "CD": each line break in the memo becomes one
    // ESC after the multi-line marker.
    EXPECT_EQ(Object.GetText(), "@MULTI_LINE@AB" + Esc + "CD");
    // Only the first nine characters are compared, since an internal font may carry its screen
    // font's name after an ESC.
    EXPECT_EQ(Object.GetFont().substr(0, 9), "INTERNAL5");
    EXPECT_EQ(Object.GetSize(), 10);

    // Loading it back shows the two lines again.
    Object.SetTextFieldType(tfMultiLineInternal);
    std::string shown;
    // Reopened as a multi-line internal-font field, the ESC turns back into the memo's CR LF.
    Edit([&] { shown = Editor->_MemoMultiLine->GetText(); });
    EXPECT_EQ(shown, "AB\r\nCD");
}

TEST_F(TextEditorTest, PcFontTextWithStyleSizeAndInversion)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkPcFont);
        TListBox* fonts = Editor->_ListBox1;
        const int row = fonts->GetItems()->IndexOf("DejaVu Sans");
        ASSERT_GE(row, 0);
        fonts->SetItemIndex(row);
        // After the row is set, the list's click handler is called as a mouse click would call it.
        Editor->_ListBox1Click(fonts);
        ClickControl(Editor->_EditFontSize);
        Editor->_EditFontSize->SetText("24");
        // Speed buttons are graphic controls, so they take ClickGraphicControl rather than
        // ClickControl.
        ClickGraphicControl(Editor->SpeedButtonBold);
        ClickGraphicControl(Editor->SpeedButtonInverted);
        Editor->_MemoMultiLine->SetText("Hello");
    }));
    EXPECT_EQ(Object.GetFont(), "DejaVu Sans");
    EXPECT_EQ(Object.GetSize(), 24);
    EXPECT_EQ(Object.GetText(), "Hello");
    // Bold comes back as the object's font style and inversion as Inverse 1, separate from the
    // font name, which stays the plain family.
    EXPECT_EQ(Object.GetFontStyle(), ofsBold);
    EXPECT_EQ(Object.GetInverse(), 1);
}

TEST_F(TextEditorTest, UnicodeTextIsHandedBackAsWideText)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkUnicode);
        Editor->LabeledEditUnicodeText->SetText(u"Grüße ℃ 上");
    }));
    EXPECT_EQ(Object.GetUnicodeText(), u"Grüße ℃ 上") << "characters outside the code page stay whole";
    // "Arial Unicode MS" where it is installed, else the face this computer draws for it.
    EXPECT_EQ(Object.GetFont(), MatchingFontFamily("Arial Unicode MS"));
    // Whatever face stands in, it must be one of this computer's installed families.
    const std::vector<std::string> families = InstalledFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), Object.GetFont()), families.end());
}

TEST_F(TextEditorTest, VariableTextIsThePromptAndTheContentPaddedWithVt)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkInternalFont);
        Editor->CheckBoxVariable->SetCheckedState(true);
        Editor->LabeledEditPrompt->SetText(u"Lot");
        Editor->_EditMaximumContentWidth->SetText("5");
        Editor->LabeledEditContent->SetText(u"AB");
    }));
    // Width 5 with content "AB" (2 characters) gives 5 - 2 = 3 VT bytes after the prompt "Lot",
    // the ESC and the content.
    EXPECT_EQ(Object.GetText(), "@VARIABLE_TEXT@Lot" + Esc + "AB" + std::string(3, '\x0b'));

    // Opened again, OK without a change gives the same text.
    const std::string stored = Object.GetText();
    std::string prompt, content, width;
    // Reopening strips the VT padding and fills the prompt, content and width boxes. Pressing OK
    // unchanged must rebuild the very same stored text.
    ASSERT_TRUE(Edit([&] {
        prompt = WideToAnsi(Editor->LabeledEditPrompt->GetText());
        content = WideToAnsi(Editor->LabeledEditContent->GetText());
        width = Editor->_EditMaximumContentWidth->GetText();
    }));
    EXPECT_EQ(prompt, "Lot");
    EXPECT_EQ(content, "AB");
    EXPECT_EQ(width, "5");
    EXPECT_EQ(Object.GetText(), stored);
}

// Variable content as wide as the field in characters is not too long,
// whatever its bytes, and is padded to the width in characters.
TEST_F(TextEditorTest, VariableContentIsMeasuredInCharactersOfThePage)
{
    const testsupport::TAnsiPageBack pageBack;
    for (const TVariableContentCase& c : VariableContentCases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        // The expected text is built from the content's bytes in the chosen page, which may be
        // more than its characters.
        const std::string content = WideToMultiByte(c.Content, c.Page);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + content);
        // Reset on each round, so a case never loads the field stored by the one before it.
        Object.SetText("");
        bool stayedOpen = false;
        ASSERT_TRUE(Edit(
            [&] {
                ChooseKind(TFormTextPreview::fkInternalFont);
                Editor->CheckBoxVariable->SetCheckedState(true);
                Editor->LabeledEditPrompt->SetText(u"Lot");
                Editor->_EditMaximumContentWidth->SetText(std::to_string(c.Width));
                Editor->LabeledEditContent->SetText(c.Content);
            },
            &stayedOpen));
        EXPECT_FALSE(stayedOpen);
        // The padding counts UTF-16 characters of the content, not bytes. For example, width 5 and
        // a two-character content get 3 VT even if those characters take 4 bytes.
        const size_t pad = size_t(c.Width) - std::u16string(c.Content).size();
        EXPECT_EQ(Object.GetText(), "@VARIABLE_TEXT@Lot" + Esc + content + std::string(pad, '\x0b'));
    }
}

TEST_F(TextEditorTest, DateFieldWithAdvanceAndItsReload)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkDateTime);
        // These three buttons add the day of month, "/" and the month, in that order, as the
        // reload check below shows.
        Press("_Button8");
        Press("_Button20");
        Press("_Button12");
        // An advance of 3 days is stored before the elements as "@ADVANCE_DAYS@" with the quantity
        // zero-padded to four digits, then an ESC.
        Editor->RadioGroupAdvance->SetItemIndex(daDays);
        Editor->LabeledEditAdvanceQuantity->SetText(u"3");
    }));
    EXPECT_EQ(Object.GetText(), "@DATE_TIME@@ADVANCE_DAYS@0003" + Esc + "@DAY_OF_MONTH_2@/@MONTH_2@");

    // Reopening as a date field rebuilds the element list from the stored text, and shows the
    // quantity as stored, "0003".
    Object.SetTextFieldType(tfDateTime);
    std::vector<AnsiString> elements;
    int advance = -1;
    std::string quantity;
    Edit([&] {
        for (int i = 0; i < Editor->_ListBoxDateTime->GetItems()->GetCount(); ++i)
            elements.push_back(Editor->_ListBoxDateTime->GetItems()->Get(i));
        advance = Editor->RadioGroupAdvance->GetItemIndex();
        quantity = WideToAnsi(Editor->LabeledEditAdvanceQuantity->GetText());
    });
    EXPECT_EQ(elements, (std::vector<AnsiString>{"@DAY_OF_MONTH_2@", "/", "@MONTH_2@"}));
    EXPECT_EQ(advance, daDays);
    EXPECT_EQ(quantity, "0003");
}

TEST_F(TextEditorTest, TheExampleOfADateFieldIsItsExpansionNow)
{
    std::string fieldText;
    WideString example;
    Edit([&] {
        ChooseKind(TFormTextPreview::fkDateTime);
        // Day, "/", month, "/", year come first, so the example starts with dd/mm/yyyy. The later
        // buttons add further elements.
        for (const char* button : {"_Button8", "_Button20", "_Button12", "_Button20", "_Button17", "_Button1",
                                   "ButtonMar", "ButtonFriday"})
            Press(button);
        fieldText = Editor->_MemoMultiLine->GetText();
        example = Editor->GetExampleText();
    });
    // A scratch object is built by hand from the memo's text, so the expected line comes from
    // ExpandAutocodes, the expansion the label drawing uses.
    ObjectProperties scratch;
    scratch.Type = otText;
    scratch.Font = "INTERNAL5";
    scratch.Text = fieldText;
    // The example carries one trailing blank after the expansion.
    EXPECT_EQ(example, AnsiToWide(ExpandAutocodes(scratch) + " "));
    // And that is the date of today in the printer's forms.
    const AutocodeClock now = AutocodeClockNow();
    char digits[16];
    // Today's date is written as two-digit day and month and a four-digit year. With the button
    // order above, it must match the example's first 10 characters.
    std::snprintf(digits, sizeof digits, "%02d/%02d/%04d", now.Day, now.Month, now.Year);
    EXPECT_EQ(WideToAnsi(example).substr(0, 10), digits);
    // The preview label shows the same text as GetExampleText.
    EXPECT_EQ(Editor->_LabelFontPreview->GetCaption(), example);
}

TEST_F(TextEditorTest, ListEditingMovesAndDeletesElements)
{
    std::vector<std::string> texts;
    Edit([&] {
        ChooseKind(TFormTextPreview::fkDateTime);
        for (const char* button : {"_Button17", "_Button34", "_Button12"})
            Press(button);
        TListBox* list = Editor->_ListBoxDateTime;
        list->SetItemIndex(0);
        // Item 0 is already first, so the text stays "@DATE_TIME@@YEAR@-@MONTH_2@".
        Press("ButtonMoveUp"); // the first cannot move up
        texts.push_back(Editor->_MemoMultiLine->GetText());
        list->SetItemIndex(2);
        // Item 2 (month) moves above "-", giving year, month, "-".
        Press("ButtonMoveUp");
        texts.push_back(Editor->_MemoMultiLine->GetText());
        list->SetItemIndex(2);
        // Item 2 is now "-", the last, so nothing moves and no text is recorded.
        Press("ButtonMoveDown"); // the last cannot move down
        list->SetItemIndex(0);
        // Deleting item 0 (the year) leaves month and "-".
        Press("ButtonDeleteItem");
        texts.push_back(Editor->_MemoMultiLine->GetText());
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"@DATE_TIME@@YEAR@-@MONTH_2@", "@DATE_TIME@@YEAR@@MONTH_2@-",
                                               "@DATE_TIME@@MONTH_2@-"}));
}

TEST_F(TextEditorTest, CodeTablesMustHaveTheirLength)
{
    std::vector<AnsiString> elements;
    Edit([&] {
        ChooseKind(TFormTextPreview::fkDateTime);
        // The character count is typed as a key press into its box rather than set, the way a user
        // enters it.
        guitest::Key(Qt::Key_2, Qt::NoModifier, "2", WidgetOfControl(Editor->_EditDateCodeChars));
        Editor->_Edit1->SetText(std::string(61, 'x'));
        Press("ButtonDayCode");
        Editor->_Edit1->SetText(std::string(62, 'x'));
        // With "2" entered, the table must hold 62 characters, as the message says. The
        // 61-character table is refused with one message box and not added; the 62-character one
        // becomes "@DAY_CODE@", the table and an ESC.
        Press("ButtonDayCode");
        for (int i = 0; i < Editor->_ListBoxDateTime->GetItems()->GetCount(); ++i)
            elements.push_back(Editor->_ListBoxDateTime->GetItems()->Get(i));
    });
    EXPECT_EQ(Editor->_EditDateCodeChars->GetText(), "2");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please enter the correct number of characters (62)"});
    EXPECT_EQ(elements, (std::vector<AnsiString>{"@DAY_CODE@" + std::string(62, 'x') + Esc}));
}

TEST_F(TextEditorTest, CounterCountingDownThroughItsControls)
{
    std::string increment, firstValues;
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkCounter);
        Editor->LabeledEditStartValue->SetText(u"10");
        Editor->LabeledEditStopValue->SetText(u"0");
        // Return in the stop box makes the editor derive the increment: stop 0 below start 10
        // gives "-1".
        guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", WidgetOfControl(Editor->LabeledEditStopValue));
        increment = WideToAnsi(Editor->LabeledEditIncrement->GetText());
        firstValues =
            WideToAnsi(Editor->_StringGrid1->GetCells(1, 1) + u"," + Editor->_StringGrid1->GetCells(1, 2));
    }));
    EXPECT_EQ(increment, "-1");
    EXPECT_EQ(firstValues, "10, 9") << "padded with blanks to the widest value";
    // The fields follow "@COUNTER@SOFTWARE", each ended by ESC. Numbers are zero-padded on the
    // left to seven characters with the sign kept in place, so -1 becomes "00000-1".
    EXPECT_EQ(Object.GetText(), "@COUNTER@SOFTWARE" + Esc + "0000010" + Esc + "0000000" + Esc + "00000-1" +
                                    Esc + "0000001" + Esc + "0000010" + Esc + " " + Esc + Esc + Esc + "10" +
                                    Esc);
}

// The example table's headers show whole: on one line each where the
// table holds them so, else wrapped between words in a taller header row.
TEST_F(TextEditorTest, TheCounterTablesHeadersShowWhole)
{
    std::vector<int> widths;
    std::vector<WideString> headers;
    int headerHeight = 0, lineHeight = 0, tableWidth = 0;
    Edit([&] {
        ChooseKind(TFormTextPreview::fkCounter);
        TUniStringGrid* grid = Editor->_StringGrid1;
        for (int column = 0; column < grid->GetColCount(); ++column) {
            widths.push_back(grid->GetColWidth(column));
            headers.push_back(grid->GetCells(column, 0));
        }
        headerHeight = grid->GetRowHeight(0);
        // The canvas font is assigned from the grid's font first, so TextHeight measures a line in
        // the font the headers are drawn in.
        grid->GetCanvas()->Font->Assign(grid->GetFont());
        lineHeight = grid->GetCanvas()->TextHeight("Wg");
        tableWidth = grid->GetClientWidth();
        // Nothing is to be kept, so the editor is cancelled and Edit's result ignored.
        ClickControl(Editor->ButtonCancelTextPreview);
    });
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), tableWidth);
    TFont font;
    font.Assign(Editor->_StringGrid1->GetFont());
    // The number of header lines is the header row's height over one text line. For example, a
    // 54-pixel row with 18-pixel lines holds 3.
    const int lines = headerHeight / lineHeight;
    ASSERT_GE(lines, 1);
    for (size_t column = 0; column < headers.size(); ++column) {
        ASSERT_FALSE(headers[column].empty());
        if (lines == 1) {
            // On one line, the whole header must be narrower than its column less 2 pixels.
            EXPECT_LT(CanvasTextWidth(&font, headers[column]), widths[column] - 2)
                << WideToAnsi(headers[column]);
            continue;
        }
        int words = 0;
        for (size_t start = 0; start < headers[column].size(); ++words) {
            // find returns npos after the last blank, so min clips the word's end to the header's
            // length.
            const size_t end = std::min(headers[column].find(u' ', start), headers[column].size());
            EXPECT_LT(CanvasTextWidth(&font, headers[column].substr(start, end - start)), widths[column] - 2)
                << WideToAnsi(headers[column]);
            start = end + 1;
        }
        // Each word takes a line of its own, so a header may have no more words than the row has
        // lines.
        EXPECT_LE(words, lines) << WideToAnsi(headers[column]);
    }
}

TEST(CounterTable, ColumnsFitTheirHeadersOnOneLineOrWrapped)
{
    // One line each where they fit, the room left shared out.
    TColumnFit fit = FitColumnsToHeaders({40, 50}, {20, 30}, {2, 2}, 24, 120);
    EXPECT_EQ(fit.HeaderLines, 1);
    EXPECT_EQ(fit.Widths, (std::vector<int>{55, 65}));
    // Too wide on one line: as wide as the widest words, on as many lines as words.
    fit = FitColumnsToHeaders({70, 80, 60}, {40, 50, 60}, {2, 3, 1}, 24, 180);
    EXPECT_EQ(fit.HeaderLines, 3);
    EXPECT_EQ(fit.Widths, (std::vector<int>{50, 60, 70}));
    // A narrow header keeps the least width.
    fit = FitColumnsToHeaders({4}, {4}, {1}, 24, 24);
    EXPECT_EQ(fit.Widths, std::vector<int>{24});
}

TEST_F(TextEditorTest, CounterWithTriggerAndOtherBaseLoadsBack)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkCounter);
        Editor->CheckBoxUseExternalTrigger->SetCheckedState(true);
        Editor->RadioGroupExternalTrigger->SetItemIndex(0);
        Editor->LabeledEditCustomBase->SetText(u"5");
        Editor->RadioGroupBaseType->SetItemIndex(cbOther);
    }));
    // With the external trigger the field starts "@COUNTER@UPDATE" instead of "@COUNTER@SOFTWARE".
    EXPECT_NE(Object.GetText().find("@COUNTER@UPDATE" + Esc), std::string::npos);
    // The custom base "5" is the last field, ended by its ESC.
    EXPECT_EQ(Object.GetText().substr(Object.GetText().size() - 2), "5" + Esc);

    Object.SetTextFieldType(tfCounter);
    bool trigger = false;
    int triggerItem = -1, base = -1;
    std::string customBase;
    Edit([&] {
        trigger = Editor->CheckBoxUseExternalTrigger->IsChecked();
        triggerItem = Editor->RadioGroupExternalTrigger->GetItemIndex();
        base = Editor->RadioGroupBaseType->GetItemIndex();
        customBase = WideToAnsi(Editor->LabeledEditCustomBase->GetText());
    });
    EXPECT_TRUE(trigger);
    EXPECT_EQ(triggerItem, 0);
    EXPECT_EQ(base, cbOther);
    EXPECT_EQ(customBase, "5");
}

TEST_F(TextEditorTest, ShiftCodesOfTwoShifts)
{
    ASSERT_TRUE(Edit([&] {
        ChooseKind(TFormTextPreview::fkShiftCode);
        // Item 1 of the shift group gives two shifts; the panels of further shifts are hidden.
        Editor->RadioGroupShiftCodes->SetItemIndex(1);
        Editor->_EditHour[0]->SetText("06");
        Editor->_EditCode[0]->SetText("X");
        Editor->_EditHour[1]->SetText("18");
        Editor->_EditMinute[1]->SetText("30");
        Editor->_EditCode[1]->SetText("YZ");
    }));
    // Each shift stores hour, minute and code, each ended by ESC. The first shift's minute box is
    // left untouched and stores "00". Codes are padded with blanks to eight characters: "X" takes
    // 7, "YZ" takes 6.
    EXPECT_EQ(Object.GetText(), "@SHIFT_CODE@06" + Esc + "00" + Esc + "X       " + Esc + "18" + Esc + "30" +
                                    Esc + "YZ      " + Esc);

    Object.SetTextFieldType(tfShiftCode);
    int shifts = -1;
    bool thirdShown = true;
    Edit([&] {
        shifts = Editor->RadioGroupShiftCodes->GetItemIndex();
        thirdShown = Editor->_PanelShift[2]->GetVisible();
    });
    EXPECT_EQ(shifts, 1);
    EXPECT_FALSE(thirdShown);
}

struct Refusal {
    const char* Name;
    // Fill works on the editor's controls before OK is pressed. A refusal must leave exactly one
    // message box.
    std::function<void(TFormTextPreview*)> Fill;
    std::string Message;
};

class TextEditorRefusalTest : public TextEditorTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TextEditorRefusalTest, OkStaysOpenWithTheMessageAndTheObjectKeepsItsValues)
{
    Object.SetText("before");
    bool stayedOpen = false;
    // OK refused: the editor stays open, Edit returns false, and the object keeps its earlier
    // text.
    EXPECT_FALSE(Edit([&] { GetParam().Fill(Editor); }, &stayedOpen));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetParam().Message});
    EXPECT_EQ(Object.GetText(), "before");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TextEditorRefusalTest,
    ::testing::Values(Refusal{"EmptyText",
                              [](TFormTextPreview* e) {
                                  e->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkInternalFont);
                                  // Blanks and a line break alone count as no text.
                                  e->_MemoMultiLine->SetText(" \r\n ");
                              },
                              "No text entered"},
                      Refusal{"EmptyDate",
                              [](TFormTextPreview* e) {
                                  // A date field with no elements is refused with the same message
                                  // as empty text.
                                  e->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkDateTime);
                              },
                              "No text entered"},
                      Refusal{"EmptyUnicode",
                              [](TFormTextPreview* e) {
                                  e->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkUnicode);
                              },
                              "No text entered"},
                      Refusal{"NegativeAdvance",
                              [](TFormTextPreview* e) {
                                  // The date has an element here, so only the negative months
                                  // quantity causes the refusal.
                                  e->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkDateTime);
                                  ClickControl(Find<TUniButton>(e, "_Button17"));
                                  e->RadioGroupAdvance->SetItemIndex(daMonths);
                                  e->LabeledEditAdvanceQuantity->SetText(u"-1");
                              },
                              "Negative integers are not supported"},
                      Refusal{"CounterStartNoNumber",
                              [](TFormTextPreview* e) {
                                  e->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkCounter);
                                  e->LabeledEditStartValue->SetText(u"1a");
                              },
                              "'1a' is not a valid integer value"},
                      Refusal{"FontSizeNoNumber",
                              [](TFormTextPreview* e) {
                                  e->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkInternalFont);
                                  e->_MemoMultiLine->SetText("A");
                                  e->_EditFontSize->SetText("big");
                              },
                              "'big' is not a valid integer value"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.Name); });

TEST_F(TextEditorTest, CancelChangesNothing)
{
    Object.SetText("kept");
    // WhenShown is used instead of Edit, so OK is never pressed; the fill clicks Cancel itself
    // after changing the memo.
    WhenShown(Editor, [&] {
        Editor->_MemoMultiLine->SetText("changed");
        ClickControl(Editor->ButtonCancelTextPreview);
    });
    EXPECT_FALSE(EditTextField(Object));
    EXPECT_EQ(Object.GetText(), "kept");
}

TEST_F(TextEditorTest, PlainTextSurvivesASwitchBetweenThePlainKindsOnly)
{
    std::string afterPc, afterDate;
    Edit([&] {
        ChooseKind(TFormTextPreview::fkInternalFont);
        Editor->_MemoMultiLine->SetText("Keep");
        // The internal-font and PC-font kinds share the memo, so the text survives that switch.
        // The date kind clears it.
        ChooseKind(TFormTextPreview::fkPcFont);
        afterPc = Editor->_MemoMultiLine->GetText();
        ChooseKind(TFormTextPreview::fkDateTime);
        afterDate = Editor->_MemoMultiLine->GetText();
    });
    EXPECT_EQ(afterPc, "Keep");
    EXPECT_EQ(afterDate, "");
}

TEST_F(TextEditorTest, ClassOneOnlyControlsFollowThePrinterEachTimeTheEditorIsShown)
{
    bool fridayShown = false, setupShown = false, resetShown = false;
    Edit([&] {
        fridayShown = Find<TUniButton>(Editor, "ButtonFriday")->GetVisible();
        setupShown = Editor->CheckBoxSetupInternalfonts->GetVisible();
    });
    EXPECT_TRUE(fridayShown);
    EXPECT_TRUE(setupShown);
    // The fixture's model class shows these controls; class 2 hides them on the next show,
    // including the reset box.
    PrinterModelClass = 2;
    Edit([&] {
        fridayShown = Find<TUniButton>(Editor, "ButtonFriday")->GetVisible();
        setupShown = Editor->CheckBoxSetupInternalfonts->GetVisible();
        resetShown = Editor->LabeledEditResetTo->GetVisible();
    });
    EXPECT_FALSE(fridayShown);
    EXPECT_FALSE(setupShown);
    EXPECT_FALSE(resetShown);
}

TEST_F(TextEditorTest, APcFontThatIsNotInstalledKeepsItsName)
{
    Object.SetFont("No Such Font");
    Object.SetTextFieldType(tfPcFont);
    Object.SetText("x");
    std::string shown;
    int row = -1, last = -2;
    // A font missing from this computer still shows its name, and is selected as the list's last
    // row. The object leaves the editor with that name unchanged.
    Edit([&] {
        shown = Editor->_LabelFontName->GetCaption();
        row = Editor->_ListBox1->GetItemIndex();
        last = Editor->_ListBox1->GetItems()->GetCount() - 1;
    });
    EXPECT_EQ(shown, "No Such Font");
    EXPECT_EQ(row, last);
    EXPECT_EQ(Object.GetFont(), "No Such Font");
}

} // namespace
