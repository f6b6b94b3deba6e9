// The code page of labels in the object dialogs: what a user types or pastes
// into a text field or a barcode is taken in the code page's bytes when the
// page holds it, and refused at once with a message naming the character
// when it does not, never kept as "?"; the example of a date field shows the
// month and day names of the language whole whatever the code page.
#include "tests/app/dialogs/DialogTestSupport.h"

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormTextPreview.h"
#include "label/Autocodes.h"
#include "localisation/MessageNumbers.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/windows/CodePageInput.h"
#include "platform/os/CodePages.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>

#include <functional>

namespace {

using namespace dialogtest;

class CodePageDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        InstallCodePageRefusal();
    }
    void TearDown() override
    {
        SetCharactersRefusedHandler({});
        SetAnsiCodePageForTesting(0);
        for (int month = 0; month < 12; ++month)
            MessageTexts[size_t(MessageMonthNames + month)] = EnglishMessageText(MessageMonthNames + month);
        DialogTest::TearDown();
    }
    // The refusals shown: each box's text, whole.
    std::vector<WideString> Refusals() const
    {
        std::vector<WideString> texts;
        for (const TMessageBoxRequest& box : Boxes)
            texts.push_back(box.Text);
        return texts;
    }
};

// How the text reaches the field: typed key by key, committed by an input
// method, or pasted at once.
enum class TEntry { Typed, Composed, Pasted };

struct TTextCase {
    const char* Name;
    UINT Page;
    TEntry Entry;
    const char16_t* Text;
    // What the field keeps: these characters, in the page's bytes.
    const char16_t* Kept;
    // The characters refused, in the order met ("" none); one message for
    // each typed or composed one, one for a paste.
    const char16_t* Refused;
};

const TTextCase TextCases[] = {
    {"PolishInItsPage", 1250, TEntry::Typed, u"spożyć", u"spożyć", u""},
    {"PolishUnderWestern", 1252, TEntry::Typed, u"spożyć", u"spoy", u"żć"},
    {"PolishPastedUnderWestern", 1252, TEntry::Pasted, u"żółw", u"ów", u"żł"},
    {"RussianInItsPage", 1251, TEntry::Typed, u"Годен", u"Годен", u""},
    {"RussianUnderCentralEuropean", 1250, TEntry::Pasted, u"Иван", u"", u"Иван"},
    {"HungarianInItsPage", 1250, TEntry::Typed, u"Lejárat: ő", u"Lejárat: ő", u""},
    {"TurkishInItsPage", 1254, TEntry::Typed, u"Son kullanma: ş", u"Son kullanma: ş", u""},
    {"JapaneseInItsPage", 932, TEntry::Pasted, u"賞味期限", u"賞味期限", u""},
    {"KoreanUnderJapanese", 932, TEntry::Pasted, u"期限 유통", u"期限 ", u"유통"},
    // A double-byte character typed or composed arrives whole (its lead and
    // trail byte), never as "・" or "?"; one the page cannot hold is named.
    {"JapaneseTypedInItsPage", 932, TEntry::Typed, u"賞味期限 ソ", u"賞味期限 ソ", u""},
    {"JapaneseComposedInItsPage", 932, TEntry::Composed, u"賞味期限", u"賞味期限", u""},
    {"ChineseTypedInItsPage", 936, TEntry::Typed, u"保质期至", u"保质期至", u""},
    {"ChineseComposedInItsPage", 936, TEntry::Composed, u"保质期至", u"保质期至", u""},
    {"KoreanTypedInItsPage", 949, TEntry::Typed, u"유통기한", u"유통기한", u""},
    {"KoreanComposedInItsPage", 949, TEntry::Composed, u"유통기한", u"유통기한", u""},
    {"KoreanTypedUnderJapanese", 932, TEntry::Typed, u"期限 유통", u"期限 ", u"유통"},
    {"ChineseComposedUnderKorean", 949, TEntry::Composed, u"期限 们", u"期限 ", u"们"},
};

class TextFieldCodePage : public CodePageDialogTest, public ::testing::WithParamInterface<TTextCase> {};

// A text field's text is typed into the editor's memo, which keeps it in the
// code page of labels.
TEST_P(TextFieldCodePage, TheMemoKeepsThePagesBytesOrRefusesWithAMessage)
{
    const TTextCase& c = GetParam();
    ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
    TFormTextPreview* editor = FormTextPreview;
    ObjectProperties object;
    object.SetType(otText);
    object.SetFont("INTERNAL5");
    AnsiString kept;
    WideString unicodeKind;
    std::vector<WideString> shown;
    WhenOpen(editor, editor->ButtonTextPreviewOK, editor->ButtonCancelTextPreview, [&] {
        editor->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkInternalFont);
        unicodeKind = editor->RadioGroupTextFieldType->GetItems()->Get(TFormTextPreview::fkUnicode);
        QWidget* memo = WidgetOfControl(editor->_MemoMultiLine);
        memo->setFocus();
        const QString text = QString::fromStdU16String(c.Text);
        if (c.Entry == TEntry::Typed) {
            guitest::Type(text, memo);
        } else if (c.Entry == TEntry::Composed) {
            QInputMethodEvent composed;
            composed.setCommitString(text);
            QApplication::sendEvent(memo, &composed);
        } else {
            qobject_cast<QPlainTextEdit*>(memo)->insertPlainText(text);
        }
        guitest::Settle();
        kept = editor->_MemoMultiLine->GetText();
        shown = Refusals();
    });
    EditTextField(object);

    EXPECT_EQ(kept, WideToMultiByte(c.Kept, c.Page));
    // The letter of the report: "ż" is its byte in the Central European page.
    if (c.Page == 1250 && WideString(c.Kept).find(u'ż') != WideString::npos)
        EXPECT_NE(kept.find('\xBF'), std::string::npos);
    EXPECT_EQ(kept.find('?'), std::string::npos) << "a character became \"?\"";
    const WideString refused = c.Refused;
    if (refused.empty()) {
        EXPECT_TRUE(shown.empty()) << WideToMultiByte(shown.front(), CP_UTF8);
        return;
    }
    // Each message names what was refused, the code page and the kind that
    // takes any script.
    WideString named;
    for (const WideString& text : shown) {
        EXPECT_NE(text.find(unicodeKind), WideString::npos) << WideToMultiByte(text, CP_UTF8);
        EXPECT_NE(text.find(AnsiToWide(std::to_string(c.Page))), WideString::npos);
        const size_t open = text.find(u'"');
        named += text.substr(open + 1, text.find(u'"', open + 1) - open - 1);
    }
    EXPECT_EQ(named, refused);
    EXPECT_EQ(shown.size(), c.Entry == TEntry::Pasted ? 1u : refused.size());
}

INSTANTIATE_TEST_SUITE_P(Texts, TextFieldCodePage, ::testing::ValuesIn(TextCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A barcode's content is kept in the code page too: a letter it cannot hold
// is taken out of the content box again, with the barcode's own message.
TEST_F(CodePageDialogTest, ABarcodeRefusesWhatTheCodePageCannotHold)
{
    struct TCase {
        UINT Page;
        const char16_t* Typed;
        const char16_t* Content;
        const char16_t* Refused;
    };
    const TCase cases[] = {
        {1252, u"Zł 12", u"Z 12", u"ł"},
        {1250, u"Zł 12", u"Zł 12", u""},
        {1251, u"Партия 7", u"Партия 7", u""},
    };
    TFormBarcode* dialog = FormBarcode;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        dialog->LabeledEditContent->SetText(WideString());
        Boxes.clear();
        WideString content;
        WhenShown(dialog, [&] {
            QWidget* edit = WidgetOfControl(dialog->LabeledEditContent);
            edit->setFocus();
            guitest::Type(QString::fromStdU16String(c.Typed), edit);
            guitest::Settle();
            content = dialog->LabeledEditContent->GetText();
            ClickControl(dialog->ButtonCancelTextPreview);
        });
        dialog->ShowModal();
        EXPECT_EQ(content, c.Content);
        const WideString refused = c.Refused;
        ASSERT_EQ(Boxes.size(), refused.empty() ? 0u : 1u);
        if (!refused.empty())
            EXPECT_EQ(Boxes[0].Text,
                      MessageText(TextCharacterOutsideBarcodeCodePage, {refused, int(c.Page)}));
    }
}

// The example of a date field shows what prints: the month name in the
// page's bytes. Russian names show whole under the Russian page, and the
// label's own text holds them as that page's bytes; under a page without
// them labels print names that page holds (English, where no language
// switch kept others), and so does the example: never "?".
TEST_F(CodePageDialogTest, TheDateExampleShowsTheMonthNameThatPrints)
{
    const char16_t* const RussianMonths[] = {u"Январь",   u"Февраль", u"Март",   u"Апрель",
                                             u"Май",      u"Июнь",    u"Июль",   u"Август",
                                             u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь"};
    for (int month = 0; month < 12; ++month)
        MessageTexts[size_t(MessageMonthNames + month)] = RussianMonths[month];
    const int month = AutocodeClockNow().Month;
    struct TCase {
        UINT Page;
        WideString Name;
    };
    const TCase cases[] = {{1251, RussianMonths[month - 1]},
                           {1252, EnglishMessageText(MessageMonthNames + month - 1)}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        TFormTextPreview* editor = FormTextPreview;
        ObjectProperties object;
        object.SetType(otText);
        object.SetFont("INTERNAL5");
        WideString example, shown;
        AnsiString field;
        WhenOpen(editor, editor->ButtonTextPreviewOK, editor->ButtonCancelTextPreview, [&] {
            editor->RadioGroupTextFieldType->SetItemIndex(TFormTextPreview::fkDateTime);
            ClickControl(Find<TUniButton>(editor, "ButtonMarch"));
            guitest::Settle();
            field = editor->_MemoMultiLine->GetText();
            example = editor->GetExampleText();
            shown = editor->_LabelFontPreview->GetCaption();
        });
        EditTextField(object);
        EXPECT_NE(field.find("@MONTH_NAME@"), std::string::npos) << field;
        EXPECT_NE(example.find(c.Name), WideString::npos) << WideToMultiByte(example, CP_UTF8);
        EXPECT_EQ(example.find(u'?'), WideString::npos) << WideToMultiByte(example, CP_UTF8);
        EXPECT_EQ(shown, example);
        ObjectProperties scratch;
        scratch.Type = otText;
        scratch.Font = "INTERNAL5";
        scratch.Text = field;
        EXPECT_NE(ExpandAutocodes(scratch).find(WideToMultiByte(c.Name, c.Page)), std::string::npos);
    }
}

// A paste of a whole text the code page cannot hold (1 MB of 20,000
// different Chinese characters under the Western page) is answered at once:
// the field takes no more than it holds before anything is checked, the
// check is linear in the text, and the box names the first few characters
// refused and how many more, in a few lines, whatever the paste's length.
TEST_F(CodePageDialogTest, AHugePasteOfRefusedCharactersIsNamedInAFewLines)
{
    constexpr int Distinct = 20000, Length = 350000, Named = 10;
    QString paste;
    paste.reserve(Length);
    for (int i = 0; i < Length; ++i)
        paste += QChar(char16_t(0x4E00 + i % Distinct));
    ASSERT_GE(paste.toUtf8().size(), 1000000);
    WideString first;
    for (int i = 0; i < Named; ++i)
        first += char16_t(0x4E00 + i);

    struct TField {
        const char* Name;
        TFormTextPreview::TFieldKind Kind;
        std::function<TWinControl*(TFormTextPreview*)> Edit;
        int Refused; // the different characters the field's room takes in
    };
    const TField fields[] = {
        // The text's memo holds 1000 characters: the first 1000 are checked.
        {"the text's memo", TFormTextPreview::fkInternalFont,
         [](TFormTextPreview* e) { return e->_MemoMultiLine; }, 1000},
        // The date page's text box keeps an edit line's 32767: every one of
        // the 20,000 is in them.
        {"the date page's text box", TFormTextPreview::fkDateTime,
         [](TFormTextPreview* e) { return e->_Edit1; }, Distinct},
    };
    ASSERT_TRUE(SetAnsiCodePageForTesting(1252));
    for (const TField& f : fields) {
        SCOPED_TRACE(f.Name);
        Boxes.clear();
        QGuiApplication::clipboard()->setText(paste);
        TFormTextPreview* editor = FormTextPreview;
        ObjectProperties object;
        object.SetType(otText);
        object.SetFont("INTERNAL5");
        AnsiString kept;
        std::vector<WideString> shown;
        WhenOpen(editor, editor->ButtonTextPreviewOK, editor->ButtonCancelTextPreview, [&] {
            editor->RadioGroupTextFieldType->SetItemIndex(f.Kind);
            guitest::Settle();
            TWinControl* edit = f.Edit(editor);
            QWidget* widget = WidgetOfControl(edit);
            widget->setFocus();
            guitest::Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)), widget);
            guitest::Settle();
            kept = static_cast<TCustomEdit*>(edit)->GetText();
            shown = Refusals();
        });
        EditTextField(object);
        EXPECT_EQ(kept.find('?'), std::string::npos) << "a character became \"?\"";
        ASSERT_EQ(shown.size(), 1u) << "one box for the paste";
        const WideString& said = shown[0];
        EXPECT_EQ(said, MessageText(TextManyCharactersOutsideCodePage, {first, f.Refused - Named, 1252}));
        EXPECT_LT(said.size(), 400u) << "a box of a few lines";
    }
}

} // namespace
