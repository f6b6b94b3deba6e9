// The barcode dialog filled through its controls: the live example drawn by
// the barcode library and read back by a real reader, the library's verdict
// in words with OK following it, variable data, the readable line's font, and
// what the caller receives.
#include "localisation/MessageNumbers.h"
#include "tests/app/dialogs/DialogTestSupport.h"
#include "tests/platform/barcode/Decoders.h"

#include "app/dialogs/FormBarcode.h"
#include "label/Autocodes.h"
#include "label/LabelFormat.h"
#include "label/ObjectImages.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/UpDown.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "tests/support/AnsiPageBack.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniTabControl.h"

namespace {

using namespace dialogtest;

// Item numbers of the symbology list (the object's barcode type numbers).
constexpr int ItemNone = 0, ItemEan13 = 13, ItemCode128 = 19, ItemTelepen = 27, ItemQrCode = 51,
              ItemMicroPdf417 = 76;

class BarcodeDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        PrinterModelClass = 0;
        Dialog = FormBarcode;
        Object.SetType(otBarcode);
        Object.SetBarType(ItemCode128);
        Object.SetText("OLD");
        Object.SetFont("INTERNAL5");
        Object.SetSize(12);
        Object.SetWidth(40);
        Object.SetHeight(15);
        Object.SetBarWidth(2);
        Object.SetReadable(1);
        Object.SetAlignment(1);
    }
    bool Edit(std::function<void()> fill, bool* stayedOpen = nullptr)
    {
        WhenOpen(Dialog, Dialog->ButtonBarcodeOK, Dialog->ButtonCancelTextPreview, std::move(fill),
                 stayedOpen);
        return EditBarcode(Object);
    }
    std::string Verdict() const { return WideToAnsi(Dialog->_Label5->GetCaption()); }
    QImage Example() const { return Dialog->_ImageBarCode->GetPicture()->GetBitmap()->ToImage(); }

    TFormBarcode* Dialog = nullptr;
    ObjectProperties Object;
};

TEST_F(BarcodeDialogTest, AValidCode128IsDrawnReadableAndHandedBack)
{
    std::string verdict;
    TColor colour = clNone;
    QImage example;
    ASSERT_TRUE(Edit([&] {
        PickItem(Dialog->_ComboBoxBarcodeType, ItemCode128);
        Dialog->LabeledEditContent->SetText(u"VARNIMO-42");
        Dialog->_EditWidth->SetText("55.50");
        verdict = Verdict();
        colour = Dialog->_Label5->GetFont()->GetColor();
        example = Example();
    }));
    EXPECT_EQ(verdict, "Barcode valid");
    EXPECT_EQ(colour, TColor(0x008000));
    const auto read = barcodetest::Decode(barcodetest::TDecoder::Zbar, example);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Text, "VARNIMO-42");

    EXPECT_EQ(Object.GetText(), "VARNIMO-42");
    EXPECT_EQ(Object.GetBarType(), ItemCode128);
    EXPECT_FLOAT_EQ(Object.GetWidth(), 55.5f);
    EXPECT_EQ(Object.GetFont().substr(0, 9), "INTERNAL5");
}

TEST_F(BarcodeDialogTest, AQrCodeWithAPlaceholderIsDrawnExpanded)
{
    QImage example;
    std::string type;
    ASSERT_TRUE(Edit([&] {
        PickItem(Dialog->_ComboBoxBarcodeType, ItemQrCode);
        Dialog->LabeledEditContent->SetText(u"LOT @YEAR@");
        example = Example();
        type = WideToAnsi(Dialog->LabelType->GetCaption());
    }));
    EXPECT_EQ(type.substr(0, 2), "2D");
    const auto read = barcodetest::Decode(barcodetest::TDecoder::Zbar, example);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Text, "LOT " + std::to_string(AutocodeClockNow().Year));
    EXPECT_EQ(Object.GetText(), "LOT @YEAR@") << "the object keeps its placeholders";
}

struct Verdict {
    const char* Name;
    int Item;
    std::string Content;
    std::string Message;
};

class BarcodeVerdictTest : public BarcodeDialogTest, public ::testing::WithParamInterface<Verdict> {};

TEST_P(BarcodeVerdictTest, TheLibrarysRefusalIsShownInRedAndOkStaysDisabled)
{
    std::string verdict;
    bool okEnabled = true;
    TColor colour = clNone;
    bool stayedOpen = false;
    EXPECT_FALSE(Edit(
        [&] {
            PickItem(Dialog->_ComboBoxBarcodeType, GetParam().Item);
            Dialog->LabeledEditContent->SetText(AnsiToWide(GetParam().Content));
            verdict = Verdict();
            okEnabled = Dialog->ButtonBarcodeOK->GetEnabled();
            colour = Dialog->_Label5->GetFont()->GetColor();
        },
        &stayedOpen));
    EXPECT_EQ(verdict, GetParam().Message);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(colour, TColor(0x0000FF));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Object.GetText(), "OLD");
    EXPECT_EQ(Object.GetBarType(), ItemCode128);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, BarcodeVerdictTest,
    ::testing::Values(Verdict{"NoSymbology", ItemNone, "123", "Not implemented barcode type"},
                      Verdict{"LettersInEan13", ItemEan13, "12345A789012", "Wrong character"},
                      Verdict{"ShortEan13", ItemEan13, "123", "Wrong number of input characters"},
                      Verdict{"NoData", ItemCode128, "", "No input characters"},
                      // Letters beyond ASCII where the symbology carries none.
                      Verdict{"LettersBeyondAsciiInTelepen", ItemTelepen,
                              "Gr\xf6\xdf"
                              "e",
                              "Wrong character"},
                      Verdict{"BrokenPlaceholder", ItemCode128,
                              "@COUNTER@SOFTWARE\x1b"
                              "abc\x1b",
                              "Unsupported barcode or syntax error"}),
    [](const ::testing::TestParamInfo<Verdict>& info) { return std::string(info.param.Name); });

// MicroPDF417 carries letters beyond ASCII as the bytes of the label's
// page: the dialog finds the text valid and hands it back.
TEST_F(BarcodeDialogTest, MicroPdf417TakesLettersBeyondAscii)
{
    const std::string text = "Gr\xf6\xdf"
                             "e";
    std::string verdict;
    bool okEnabled = false;
    ASSERT_TRUE(Edit([&] {
        PickItem(Dialog->_ComboBoxBarcodeType, ItemMicroPdf417);
        Dialog->LabeledEditContent->SetText(AnsiToWide(text));
        verdict = Verdict();
        okEnabled = Dialog->ButtonBarcodeOK->GetEnabled();
    }));
    EXPECT_EQ(verdict, "Barcode valid");
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(Object.GetText(), text);
    EXPECT_EQ(Object.GetBarType(), ItemMicroPdf417);
}

TEST_F(BarcodeDialogTest, TheLongestDataOfASymbologyLimitsTheContentBox)
{
    std::string type;
    int limit = -1;
    Edit([&] {
        PickItem(Dialog->_ComboBoxBarcodeType, ItemEan13);
        type = WideToAnsi(Dialog->LabelType->GetCaption());
        limit = Dialog->LabeledEditContent->GetMaxLength();
    });
    const int maxLength = BarcodeGetMaxDataLength(MapBarcodeType(ItemEan13));
    ASSERT_GT(maxLength, 0);
    // The message ends in a blank of its own, and a blank follows it.
    EXPECT_EQ(type, "1D. Max size  " + std::to_string(maxLength));
    EXPECT_EQ(limit, maxLength);
}

// The type line is one sentence of the language, not English words glued
// around a translated one: in every language its text is the message
// table's with the kind and the longest data filled in.
TEST_F(BarcodeDialogTest, TheTypeLineIsOneSentenceInEveryLanguage)
{
    testsupport::TempHome home;
    const int maxLength = BarcodeGetMaxDataLength(MapBarcodeType(ItemEan13));
    ASSERT_GT(maxLength, 0);
    for (const char* language : LanguageKeys) {
        ChangeLanguage(language);
        const std::optional<TIniDocument> file = LoadLanguageDocument(LanguageFilePath(MessageTextsWindow));
        ASSERT_TRUE(file);
        QString expected =
            QString::fromStdU16String(LanguageValue(*file, ExtraTextSection(TextBarcodeMaxSize), language));
        ASSERT_FALSE(expected.isEmpty()) << language;
        expected.replace("%0:s", "1D").replace("%1:d", QString::number(maxLength));
        QString type;
        Edit([&] {
            PickItem(Dialog->_ComboBoxBarcodeType, ItemEan13);
            type = QString::fromStdU16String(Dialog->LabelType->GetCaption());
        });
        EXPECT_EQ(type, expected) << language;
        // English keeps its two blanks, as its message and the blank after it
        // always gave; the other languages write one.
        if (std::string(language) != EnglishLanguage)
            EXPECT_FALSE(type.contains("  ")) << language << ": " << type.toStdString();
    }
    ChangeLanguage(EnglishLanguage);
}

TEST_F(BarcodeDialogTest, VariableDataIsPaddedWithVtToItsWidth)
{
    ASSERT_TRUE(Edit([&] {
        Dialog->CheckBoxVariable->SetCheckedState(true);
        Dialog->LabeledEditPrompt->SetText(u"Batch");
        Dialog->LabeledEditContent->SetText(u"ABC");
    }));
    EXPECT_EQ(Object.GetText(), "@VARIABLE_TEXT@Batch\x1b"
                                "ABC" +
                                    std::string(12, '\x0b'));

    // Opened again it shows the prompt and the content without the padding.
    std::string prompt, content;
    Edit([&] {
        prompt = WideToAnsi(Dialog->LabeledEditPrompt->GetText());
        content = WideToAnsi(Dialog->LabeledEditContent->GetText());
    });
    EXPECT_EQ(prompt, "Batch");
    EXPECT_EQ(content, "ABC");
}

// Variable content as wide as the field in characters is not too long,
// whatever its bytes: the field keeps it, padded to its width in characters,
// and opened again shows that width.
TEST_F(BarcodeDialogTest, VariableContentIsMeasuredInCharactersOfThePage)
{
    const testsupport::TAnsiPageBack pageBack;
    for (const TVariableContentCase& c : VariableContentCases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        const std::string content = WideToMultiByte(c.Content, c.Page);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + content);
        const std::string width = std::to_string(c.Width);
        // The last row's bytes are no text of this page.
        Object.SetText("OLD");
        bool stayedOpen = false;
        ASSERT_TRUE(Edit(
            [&] {
                Dialog->CheckBoxVariable->SetCheckedState(true);
                Dialog->LabeledEditPrompt->SetText(u"Lot");
                Dialog->_EditMaximumContentWidth->SetText(width);
                Dialog->LabeledEditContent->SetText(c.Content);
            },
            &stayedOpen));
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        const size_t pad = size_t(c.Width) - std::u16string(c.Content).size();
        EXPECT_EQ(Object.GetText(), "@VARIABLE_TEXT@Lot\x1b" + content + std::string(pad, '\x0b'));

        std::string shownWidth;
        std::u16string shownContent;
        Edit([&] {
            shownWidth = Dialog->_EditMaximumContentWidth->GetText();
            shownContent = Dialog->LabeledEditContent->GetText();
        });
        EXPECT_EQ(shownWidth, width);
        EXPECT_EQ(shownContent, c.Content);
    }
}

TEST_F(BarcodeDialogTest, ThePcFontOfTheReadableLineAndBackToTheInternalFont)
{
    std::string font, internalFont;
    int alignment = -1;
    bool above = true;
    Edit([&] {
        Dialog->CheckBoxUserFont->SetCheckedState(true);
        font = Dialog->_LabelFontName->GetCaption();
        Dialog->CheckBoxTextAbove->SetCheckedState(true);
        Dialog->RadioGroupAlignment->SetItemIndex(0);
        Dialog->CheckBoxUserFont->SetCheckedState(false);
        internalFont = Dialog->_LabelFontName->GetCaption();
        alignment = Dialog->RadioGroupAlignment->GetItemIndex();
        above = Dialog->CheckBoxTextAbove->IsChecked();
    });
    // Arial stands for the PC font; this computer has its metric-compatible face instead.
    EXPECT_EQ(font, "Liberation Sans");
    EXPECT_EQ(internalFont, "INTERNAL5");
    EXPECT_EQ(alignment, 1);
    EXPECT_FALSE(above);
}

TEST_F(BarcodeDialogTest, AModelClassOnePrinterAlwaysUsesAPcFont)
{
    PrinterModelClass = 1;
    bool shown = true, checked = false;
    Edit([&] {
        shown = Dialog->CheckBoxUserFont->GetVisible();
        checked = Dialog->CheckBoxUserFont->IsChecked();
    });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(checked);
}

// A barcode drawn with the tool comes without a font. It leaves the dialog
// with the internal font ("Change font" unchecked) or, on a printer of model
// class 1, the PC font that stands for it: never with an empty name, which a
// label file could not give back, nor with a font this computer lacks, which
// would warn when the label is opened again.
TEST_F(BarcodeDialogTest, ANewBarcodeLeavesWithAFont)
{
    for (const auto& [modelClass, font] : {std::pair{0, "INTERNAL5"}, {1, "Liberation Sans"}}) {
        PrinterModelClass = modelClass;
        Object = ObjectProperties();
        Object.SetType(otBarcode);
        Object.SetBarWidth(2);
        Object.SetWidth(20);
        Object.SetHeight(10);
        Object.SetReadable(1);
        Object.SetAlignment(1);
        ASSERT_TRUE(Edit([&] {
            PickItem(Dialog->_ComboBoxBarcodeType, ItemEan13);
            Dialog->LabeledEditContent->SetText(u"590123412345");
        })) << "model class "
            << modelClass;
        // An internal font carries its screen font's name after an ESC.
        const AnsiString stored = Object.GetFont().substr(0, Object.GetFont().find(LabelFormat::Esc));
        EXPECT_EQ(stored, font) << "model class " << modelClass;
        EXPECT_TRUE(TFormBarcode::DoesFontExistOnThisPC(stored));
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(BarcodeDialogTest, SizesThatAreNoNumbersAreRefused)
{
    bool stayedOpen = false;
    EXPECT_FALSE(Edit(
        [&] {
            Dialog->LabeledEditContent->SetText(u"123");
            Dialog->_EditHeight->SetText("tall");
        },
        &stayedOpen));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"'tall' is not a valid floating point value"});
    EXPECT_FLOAT_EQ(Object.GetHeight(), 15);
}

TEST_F(BarcodeDialogTest, FontsOfThisPc)
{
    EXPECT_TRUE(TFormBarcode::DoesFontExistOnThisPC("dejavu sans"));
    EXPECT_TRUE(TFormBarcode::DoesFontExistOnThisPC("INTERNAL3"));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(TFormBarcode::DoesFontExistOnThisPC("No Such Font"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Warning font not found : 'No Such Font'"});
    EXPECT_EQ(TFormBarcode::GenerateBarcodeError(BARCODE_E_TOO_LONG), "Input string too long");
    EXPECT_EQ(TFormBarcode::GenerateBarcodeError(0x12345678), "Unknown barcode error");
}

} // namespace
