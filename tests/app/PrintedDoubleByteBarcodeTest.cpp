// Barcode texts in the double-byte code pages print whole. In Japanese,
// Chinese and Traditional Chinese many characters end in the byte of "\"
// (表, ソ, 十, 能; 乗; 許, 功): such a byte is part of its character and
// starts no escape, while the escapes beside the characters still stand for
// their bytes. What the printer simulator rendered is read back by the real
// readers, which must find the characters' bytes in the symbol; a Code 128's
// readable line shows the characters, on the label and in the print.
#include "tests/app/PrintedBarcodeTexts.h"

#include "app/LabelTextCalls.h"
#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "localisation/LabelDateNames.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "tests/label/LabelBarcodes.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/platform/barcode/ReadableLine.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;
using barcodetest::ReadableLineInk;
using barcodetest::TDecoder;
using barcodetest::TextMismatch;

namespace {

// A page's text as the barcode dialog takes it (escapes written out) and
// the characters the symbol must carry.
struct TPageCase {
    UINT Page;
    const char16_t* Text;
    const char16_t* Carried;
};
const TPageCase PageCases[] = {
    {932, u"表示\\tソフト\\x41十二月能", u"表示\tソフトA十二月能"},
    {936, u"乗\\d065乗\\\\", u"乗A乗\\"},
    // Korean has no character ending in "\": its text keeps its escapes.
    {949, u"유통\\t기한\\\\", u"유통\t기한\\"},
    {950, u"許功\\e\\x42功",
     u"許功\x1B"
     u"B功"},
};

// The symbologies that carry any byte, each with the reader that gives its
// bytes back.
const TSymbolCase SymbolCases[] = {
    {btQRCode, TDecoder::Zbar, 15, 15},
    {btDataMatrix, TDecoder::Dmtx, 15, 15},
    {btPDF417, TDecoder::Zxing, 1, 12},
    {btCode128, TDecoder::Zxing, 1, 10},
};

using PrintedDoubleByteBarcodes = PrintedBarcodeTest;

// Each double-byte page's text as a QR code, a Data Matrix, a PDF417 and a
// Code 128 on one label: each is valid, prints, and reads back from the
// printer as the page's bytes of the characters, the escapes translated.
TEST_F(PrintedDoubleByteBarcodes, EveryPageSymbolCarriesTheCharactersBytes)
{
    for (const TPageCase& page : PageCases) {
        SCOPED_TRACE("code page " + std::to_string(page.Page));
        ASSERT_TRUE(SetAnsiCodePageForTesting(page.Page));
        const AnsiString text = WideToAnsi(page.Text);
        const std::string carried = WideToMultiByte(page.Carried, page.Page);
        ASSERT_EQ(AnsiToWide(text), page.Text);
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        label->Title = "Page " + std::to_string(page.Page);
        NextY = Top;
        std::vector<int> slots;
        for (const TSymbolCase& symbol : SymbolCases) {
            const int slot = AddBarcode(label, symbol, text);
            ASSERT_GE(slot, 0);
            // The barcode dialog's verdict on the same text, and its type
            // line: "2D" for all but Code 128.
            TBarcodeHandlePtr handle(BarcodeAlloc());
            EXPECT_EQ(SetupBarcode(label, handle.get(), labeltest::ListIndexOf(symbol.Type), 1, 0, text,
                                   PcFont, 8, 0, 0, BarWidth),
                      BARCODE_OK)
                << "type " << symbol.Type << ": " << BarcodeGetErrorDetail(handle.get());
            EXPECT_EQ(BarcodeGet2DColumns(handle.get()) > 0, symbol.Type != btCode128)
                << "type " << symbol.Type;
            slots.push_back(slot);
        }
        const QImage printed = PrintAndReadBack(label, Left);
        ASSERT_FALSE(printed.isNull());
        for (size_t row = 0; row < slots.size(); ++row) {
            SCOPED_TRACE("type " + std::to_string(SymbolCases[row].Type));
            ExpectPrinted(printed, *label, label->Objects[size_t(slots[row])], SymbolCases[row].Decoder,
                          carried);
        }
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
    }
}

// A label file that holds a QR code of 表示, opened under the Japanese page
// and printed, prints the code, not the crossed-out picture of a refused
// text.
TEST_F(PrintedDoubleByteBarcodes, AStoredLabelWithAJapaneseQrCodePrintsTheCode)
{
    ASSERT_TRUE(SetAnsiCodePageForTesting(932));
    testsupport::TempHome home;
    const std::filesystem::path file = home.Home() / "QR.vnl";
    const AnsiString text = WideToAnsi(u"表示");
    ASSERT_EQ(text, "\x95\\\x8E\xA6");
    {
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        ASSERT_GE(AddBarcode(label, SymbolCases[0], text), 0);
        ASSERT_TRUE(WriteActiveLabel(FormMain, UTF8Decode(file.string())));
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
        ASSERT_EQ(ActiveLabel, nullptr);
    }
    Boxes.clear();
    ASSERT_TRUE(FormMain->OpenLabelFile(UTF8Decode(file.string()), nullptr));
    TFormLabel* label = ActiveLabel;
    ASSERT_NE(label, nullptr);
    int slot = -1;
    for (size_t i = 0; i < label->Objects.size(); ++i)
        if (label->Objects[i].Image && label->Objects[i].Type == otBarcode)
            slot = int(i);
    ASSERT_GE(slot, 0) << "the QR code was not read";
    EXPECT_EQ(label->Objects[size_t(slot)].GetText(), text);
    const QImage printed = PrintAndReadBack(label, Left);
    ASSERT_FALSE(printed.isNull());
    ExpectPrinted(printed, *label, label->Objects[size_t(slot)], TDecoder::Zbar, text);
    EXPECT_TRUE(Boxes.empty()) << "printing said something";
    label->LabelModified = 0;
}

// The month names of the last quarter in Japanese (and in Chinese: a
// switch from Japanese to Chinese keeps the Japanese page to the next start)
// all hold 十, whose second byte is that of "\\": a QR code of @MONTH_NAME@
// prints the month's name in October, November and December.
TEST_F(PrintedDoubleByteBarcodes, AQrCodeOfTheMonthNamePrintsTheJapaneseNames)
{
    ASSERT_TRUE(SetAnsiCodePageForTesting(932));
    const char16_t* const names[] = {u"十月", u"十一月", u"十二月"};
    for (int month = 10; month <= 12; ++month)
        MessageTexts[size_t(MessageMonthNames + month - 1)] = names[month - 10];
    ASSERT_FALSE(KeepLabelDateNamesThePageHolds(LabelDateNamesNow()));
    TFakeNow now(EncodeDate(2026, 10, 15));
    TFormLabel* label = NewLabelOnSimulator();
    ASSERT_NE(label, nullptr);
    const int slot = AddBarcode(label, SymbolCases[0], "@MONTH_NAME@");
    ASSERT_GE(slot, 0);
    for (int month = 10; month <= 12; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        now.Set(EncodeDate(2026, WORD(month), 15));
        const std::string name = WideToMultiByte(names[month - 10], 932);
        ASSERT_EQ(name[1], '\\');
        const QImage printed = PrintAndReadBack(label, Left);
        ASSERT_FALSE(printed.isNull());
        ExpectPrinted(printed, *label, label->Objects[size_t(slot)], TDecoder::Zbar, name);
    }
    label->LabelModified = 0;
}

// A Code 128's readable line shows the characters of its text in the page,
// in the picture the label window shows (drawn at the printer's dots) and in
// what the printer printed of it: the ink of those characters in the
// barcode's font, not that of each byte read as Latin-1. Both pictures are
// black and white, so the ink is near that of the characters, not the same.
TEST_F(PrintedDoubleByteBarcodes, ACode128ReadableLineShowsItsCharactersOnScreenAndInPrint)
{
    const std::u16string texts[] = {u"Žluťoučký", u"Годен 5",  u"€uro",   u"表示 A1",
                                    u"乗客 价",   u"유통기한", u"許功 價"};
    const UINT pages[] = {1250, 1251, 1252, 932, 936, 949, 950};
    constexpr double Near = 0.2;
    for (size_t row = 0; row < std::size(texts); ++row) {
        SCOPED_TRACE("code page " + std::to_string(pages[row]));
        ASSERT_TRUE(SetAnsiCodePageForTesting(pages[row]));
        const AnsiString text = WideToAnsi(texts[row]);
        ASSERT_EQ(AnsiToWide(text), texts[row]);
        WideString latin1;
        for (unsigned char c : text)
            latin1 += char16_t(c >= 0x80 && c < 0xA0 ? u' ' : char16_t(c));
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        NextY = Top;
        const int slot = AddBarcode(label, SymbolCases[3], text, 1);
        ASSERT_GE(slot, 0);
        const ObjectProperties& object = label->Objects[size_t(slot)];
        ASSERT_NE(object.SourceImage, nullptr);
        const QImage shown = ReadableLineInk(object.SourceImage->GetPicture()->GetBitmap()->ToImage());
        EXPECT_LT(TextMismatch(shown, texts[row], PcFont), Near);
        EXPECT_GT(TextMismatch(shown, latin1, PcFont), 2 * Near);

        const QImage printed = PrintAndReadBack(label, Left);
        ASSERT_FALSE(printed.isNull());
        ExpectPrinted(printed, *label, object, TDecoder::Zxing, text);
        const QImage line = ReadableLineInk(PrintedPart(printed, object, GetPrinterDotsPerMm(), Around));
        EXPECT_LT(TextMismatch(line, texts[row], PcFont), Near);
        EXPECT_GT(TextMismatch(line, latin1, PcFont), 2 * Near);
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
    }
}

} // namespace
