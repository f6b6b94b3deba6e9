// A printed barcode carries exactly the bytes of its text in the label's
// code page, or the barcode library refuses the text before anything
// prints. Texts that go back to letters beyond ASCII after a short run of
// ASCII ("Годен до", best before) once printed as Code 128 bars of other
// bytes ("Годен dn") with a valid check character, so a scanner read them
// without complaint. What the printer simulator rendered is read back by the
// real readers (zbar drops Code 128's extended characters; ZXing keeps
// them), and every symbology that takes bytes above 127 is walked with
// random texts of every page's letters and ASCII gaps between them.
#include "tests/app/PrintedBarcodeTexts.h"

#include "platform/barcode/BarcodeTypes.h"
#include "tests/platform/barcode/ListTypes.h"
#include "tests/platform/barcode/RandomTexts.h"

#include <random>

using namespace apptest;
using barcodetest::Hex;
using barcodetest::TDecoder;
using barcodetest::TextSeed;

namespace {

using PrintedBarcodeBytes = PrintedBarcodeTest;

// Letters beyond ASCII, an ASCII gap, and letters beyond ASCII again: the
// commonest lines of food labels, and the bytes they are in their page.
struct TGapText {
    UINT Page;
    const char16_t* Text;
    const char* Bytes;
};
const TGapText GapTexts[] = {
    {1251, u"Годен до", "c3eee4e5ed20e4ee"},
    {1251, u"Годен до 12.2026", "c3eee4e5ed20e4ee2031322e32303236"},
    {1251, u"Партия А1", "cfe0f0f2e8ff20c031"},
    {1250, u"Żółćź ż", "aff3b3e69f20bf"},
    {932, u"製造日 5月", "90bb91a293fa20358c8e"},
    {932, u"賞味期限 1月", "8fdc96a18afa8cc020318c8e"},
};

// Each text as a Code 128 and a Code 128 subset B, printed on a label of its
// page: ZXing reads every byte of the text from the print.
TEST_F(PrintedBarcodeBytes, LettersBeyondAsciiAfterAnAsciiGapPrintTheirBytesInCode128)
{
    const TSymbolCase kinds[] = {{btCode128, TDecoder::Zxing, 1, 10},
                                 {btCode128SubsetB, TDecoder::Zxing, 1, 10}};
    for (UINT page : {1250u, 1251u, 932u}) {
        SCOPED_TRACE("code page " + std::to_string(page));
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        struct TPlaced {
            const TGapText* Text;
            int Type;
            int Slot;
        };
        std::vector<TPlaced> placed;
        for (const TGapText& text : GapTexts) {
            if (text.Page != page)
                continue;
            const AnsiString bytes = WideToAnsi(text.Text);
            ASSERT_EQ(Hex(bytes), text.Bytes);
            for (const TSymbolCase& kind : kinds) {
                const int slot = AddBarcode(label, kind, bytes);
                ASSERT_GE(slot, 0);
                placed.push_back({&text, kind.Type, slot});
            }
        }
        const QImage printed = PrintAndReadBack(label, Left);
        ASSERT_FALSE(printed.isNull());
        for (const TPlaced& p : placed) {
            SCOPED_TRACE("type " + std::to_string(p.Type) + " \"" + WideToAnsi(p.Text->Text) + "\"");
            const std::vector<barcodetest::TDecoded> read =
                ReadPrinted(printed, *label, label->Objects[size_t(p.Slot)], TDecoder::Zxing);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(Hex(read[0].Text), p.Text->Bytes);
        }
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
    }
}

// The symbologies that take bytes above 127, each with its reader and a
// frame. Codablock-F's rows are Code 128 symbols that ZXing reads one by one.
const TSymbolCase Carriers[] = {
    {btCode128, TDecoder::Zxing, 1, 10},         {btCode128SubsetB, TDecoder::Zxing, 1, 10},
    {btCodablockF, TDecoder::Zxing, 1, 30},      {btPDF417, TDecoder::Zxing, 1, 12},
    {btPDF417Truncated, TDecoder::Zxing, 1, 12}, {btQRCode, TDecoder::Zbar, 15, 15},
    {btDataMatrix, TDecoder::Dmtx, 15, 15},      {btMaxiCode, TDecoder::Zxing, 15, 15},
};

// The name its reader gives each of them.
std::string FormatRead(int type)
{
    switch (type) {
    case btPDF417:
    case btPDF417Truncated:
        return "PDF417";
    case btQRCode:
        return "QR-Code";
    case btDataMatrix:
        return "DataMatrix";
    case btMaxiCode:
        return "MaxiCode";
    default:
        return "Code128";
    }
}

bool IsCarrier(int type)
{
    return std::any_of(std::begin(Carriers), std::end(Carriers),
                       [type](const TSymbolCase& c) { return c.Type == type; });
}

// Every other symbology of the dialog's list refuses its own sample text
// with one of its characters made a letter beyond ASCII, in every page: the
// dialog then shows "Wrong character" and keeps OK disabled.
TEST_F(PrintedBarcodeBytes, EveryOtherSymbologyRefusesLettersBeyondAscii)
{
    for (UINT page : {1250u, 1251u, 1252u, 932u, 936u}) {
        SCOPED_TRACE("code page " + std::to_string(page));
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        const AnsiString letter = WideToAnsi(page == 1252   ? u"é"
                                             : page == 1250 ? u"ż"
                                             : page == 1251 ? u"д"
                                                            : u"日");
        for (const barcodetest::TListType& type : barcodetest::ListTypes) {
            if (IsCarrier(type.Code))
                continue;
            AnsiString text = type.Sample;
            text.replace(text.size() / 2, letter.size(), letter);
            TBarcodeHandlePtr handle(BarcodeAlloc());
            const BarcodeResult result =
                SetupBarcode(nullptr, handle.get(), type.ListIndex, 1, 0, text, PcFont, 8, 0, 1, BarWidth);
            // A text of application identifiers is no text of characters: its
            // reason is the syntax.
            EXPECT_EQ(result, FindBarcodeType(type.Code)->Gs1 ? BARCODE_E_SYNTAX : BARCODE_E_WRONG_CHARACTER)
                << type.ListName << " " << Hex(text);
        }
    }
}

// The letters of a page beyond ASCII, each as its bytes: every byte above
// 127 that stands for a character of a single-byte page, every lead and
// trail byte pair of a double-byte page (and Japanese's single-byte kana).
std::vector<std::string> LettersOf(UINT page)
{
    std::vector<std::string> letters;
    const auto add = [&](const std::string& bytes) {
        const std::u16string wide = MultiByteToWide(bytes, page);
        bool usedDefault = false;
        if (wide.size() == 1 && wide[0] >= u'\xA0' && wide[0] != u'\xFFFD' &&
            (wide[0] < 0xE000 || wide[0] > 0xF8FF) && WideToMultiByte(wide, page, &usedDefault) == bytes &&
            !usedDefault)
            letters.push_back(bytes);
    };
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        if (!IsDBCSLeadByteEx(page, BYTE(lead))) {
            add(std::string(1, char(lead)));
            continue;
        }
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            add(std::string{char(lead), char(trail)});
    }
    return letters;
}

// A random text: runs of one to three letters of the page, with ASCII gaps
// of 0 to 6 printable characters before, between and after them (no "\",
// which starts an escape, and no "@", which starts a placeholder).
std::string RandomText(std::mt19937& random, const std::vector<std::string>& letters)
{
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text;
    const auto gap = [&] {
        for (int n = pick(0, 6); n > 0; --n) {
            char c = char(pick(' ', '~'));
            text += c == '\\' || c == '@' ? 'x' : c;
        }
    };
    for (int runs = pick(2, 4); runs > 0; --runs) {
        gap();
        for (int n = pick(1, 3); n > 0; --n)
            text += letters[size_t(pick(0, int(letters.size()) - 1))];
    }
    gap();
    return text;
}

// Labels of random texts per page: every text in every symbology that takes
// bytes above 127, printed and read back. Several hundred texts in the
// ordinary build (a walk of its own); under the sanitizer, where the encoder's
// own random texts run too, one text a page.
constexpr int TextsPerLabel = testsupport::UnderSanitizer ? 1 : 3;
// Columns of symbols this many millimetres long: a label that stays within
// the printer's width.
constexpr float ColumnLength = 450;
constexpr int LabelsPerPage = testsupport::UnderSanitizer ? 1 : 20;

TEST_F(PrintedBarcodeBytes, RandomTextsOfEveryPageReadBackFromThePrintAsTheirBytes)
{
    // Room enough that no other symbol's ink comes near MaxiCode, whose
    // reader takes it only alone.
    ObjectGap = 8;
    const unsigned seed = TextSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNIMO_TEST_SEED makes the texts again)");
    std::mt19937 random(seed);
    for (UINT page : {1250u, 1251u, 1252u, 932u, 936u}) {
        SCOPED_TRACE("code page " + std::to_string(page));
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        const std::vector<std::string> letters = LettersOf(page);
        ASSERT_GT(letters.size(), 40u);
        for (int labelNumber = 0; labelNumber < LabelsPerPage; ++labelNumber) {
            TFormLabel* label = NewLabelOnSimulator();
            ASSERT_NE(label, nullptr);
            struct TPlaced {
                std::string Text;
                const TSymbolCase* Kind;
                int Slot;
            };
            std::vector<TPlaced> placed;
            for (int n = 0; n < TextsPerLabel; ++n) {
                const std::string text = RandomText(random, letters);
                for (const TSymbolCase& kind : Carriers) {
                    const int slot = AddBarcode(label, kind, text, 0, ColumnLength);
                    ASSERT_GE(slot, 0) << Hex(text);
                    // The barcode dialog's verdict: the symbol, or a text
                    // longer than the symbology holds refused (its object
                    // then prints the crossed-out picture, no symbol).
                    TBarcodeHandlePtr handle(BarcodeAlloc());
                    const BarcodeResult result =
                        SetupBarcode(label, handle.get(), labeltest::ListIndexOf(kind.Type), 1, 0, text,
                                     PcFont, 8, 0, 0, BarWidth);
                    EXPECT_TRUE(result == BARCODE_OK || result == BARCODE_E_TOO_LONG)
                        << "type " << kind.Type << " refused " << Hex(text) << ": "
                        << BarcodeGetErrorDetail(handle.get());
                    if (result == BARCODE_OK)
                        placed.push_back({text, &kind, slot});
                }
            }
            const QImage printed = PrintAndReadBack(label, Left);
            ASSERT_FALSE(printed.isNull());
            // The printer's picture is whole bytes wide: up to seven dots
            // of paper beside the label's width, and a few of rounding.
            const double widthInDots = label->LabelWidth * double(printed.height()) / label->LabelHeight;
            ASSERT_TRUE(printed.width() >= widthInDots - 3 && printed.width() <= widthInDots + 10)
                << "the printer cut the label: " << label->LabelWidth << " by " << label->LabelHeight
                << " tenths of a millimetre printed as " << printed.width() << " by " << printed.height();
            for (const TPlaced& p : placed) {
                const ObjectProperties& object = label->Objects[size_t(p.Slot)];
                const std::string what = "type " + std::to_string(p.Kind->Type) + ", text " + Hex(p.Text);
                if (p.Kind->Type == btCodablockF) {
                    const std::string rows =
                        barcodetest::CodablockFRows(PrintedForReader(printed, *label, object));
                    EXPECT_EQ(Hex(rows.substr(0, p.Text.size())), Hex(p.Text))
                        << what << " read " << Hex(rows);
                    continue;
                }
                // ZXing may also take a few rows of a stacked symbol for a
                // Code 128 of a few characters: the symbology's own reading
                // counts.
                std::vector<barcodetest::TDecoded> read =
                    ReadPrinted(printed, *label, object, p.Kind->Decoder);
                std::erase_if(read, [&](const barcodetest::TDecoded& d) {
                    return d.Format != FormatRead(p.Kind->Type);
                });
                std::string all;
                for (const barcodetest::TDecoded& d : read)
                    all += " " + d.Format + ": " + Hex(d.Text);
                if (read.size() != 1)
                    ADD_FAILURE() << what << ": " << read.size() << " symbols read:" << all;
                else
                    EXPECT_EQ(Hex(read[0].Text), Hex(p.Text)) << what;
            }
            label->LabelModified = 0;
            label->Close();
            guitest::Settle();
        }
    }
}

} // namespace
