// A printed barcode carries exactly the bytes of its text in the label's
// code page, or the barcode library refuses the text before anything
// prints. Texts that go back to letters beyond ASCII after a short run of
// ASCII ("Годен до", best before) once printed as Code 128 bars of other
// bytes ("Годен dn") with a valid check character, so a scanner read them
// without complaint; Codablock-F lost the top bit of a letter that digits
// follow ("№12345" read "912345"). What the printer simulator rendered is
// read back by the real readers (zbar drops Code 128's extended characters;
// ZXing keeps them; the reader script reads MicroPDF417), Codablock-F row by
// row and as one stream, and every symbology that takes bytes above 127 is
// walked with random texts of every page's letters, ASCII gaps and digit
// runs.
#include "tests/app/PrintedBarcodeTexts.h"

#include "app/LabelTextCalls.h"
#include "platform/barcode/BarcodeTypes.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "tests/platform/barcode/ListTypes.h"
#include "tests/platform/barcode/RandomTexts.h"
#include "tests/support/BuildPaths.h"

#include <random>
#include <span>

using namespace apptest;
using barcodetest::Hex;
using barcodetest::TDecoder;
using barcodetest::TextSeed;

namespace {

// A text of a page and the bytes it is in that page.
struct TGapText {
    UINT Page;
    const char16_t* Text;
    const char* Bytes;
};

class PrintedBarcodeBytes : public PrintedBarcodeTest {
protected:
    // A symbol of the kind on the label for each of the texts of the page,
    // its bytes in the page checked first: the texts and their slots.
    std::vector<std::pair<const TGapText*, int>>
    PlacePageTexts(TFormLabel* label, UINT page, std::span<const TGapText> texts, const TSymbolCase& kind)
    {
        std::vector<std::pair<const TGapText*, int>> placed;
        for (const TGapText& text : texts) {
            if (text.Page != page)
                continue;
            const AnsiString bytes = WideToAnsi(text.Text);
            EXPECT_EQ(Hex(bytes), text.Bytes);
            const int slot = AddBarcode(label, kind, bytes);
            EXPECT_GE(slot, 0) << text.Bytes;
            if (slot >= 0)
                placed.emplace_back(&text, slot);
        }
        return placed;
    }
};

// Letters beyond ASCII, an ASCII gap, and letters beyond ASCII again: the
// commonest lines of food labels, and the bytes they are in their page.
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

// A Codablock-F read from the print: every row read on its own, the rows'
// bytes the text and then the two check characters (two digit pairs where
// the last row ends in code set C), and the rows as one stream the text.
void ExpectCodablockF(const QImage& picture, const std::string& text)
{
    const barcodetest::TCodablockFRead read = barcodetest::ReadCodablockF(picture);
    const barcodetest::TCodablockFRowsText rows = barcodetest::RowsText(read);
    EXPECT_TRUE(rows.EveryRowRead) << read.Rows.size() << " rows, not every one read";
    EXPECT_TRUE(rows.Bytes.size() == text.size() + 2 || rows.Bytes.size() == text.size() + 4)
        << "rows read " << Hex(rows.Bytes);
    EXPECT_EQ(Hex(rows.Bytes.substr(0, text.size())), Hex(text)) << "row by row";
    EXPECT_EQ(read.StreamError, "");
    EXPECT_EQ(Hex(read.Stream), Hex(text)) << "as one stream";
}

// Codablock-F texts of food and order labels whose letter of 0xB0-0xB9 two
// or more digits follow, and a Central European one whose FNC4 could end a
// row apart from its letter, beside the texts that printed right already (a
// blank after "№", a single digit, too few digits for code set C).
const TGapText CodablockTexts[] = {
    {1251, u"Заказ №1234567", "c7e0eae0e720b931323334353637"},
    {1251, u"№12345", "b93132333435"},
    {1251, u"ё1234", "b831323334"},
    {1251, u"і2026", "b332303236"},
    {1251, u"№ 12345", "b9203132333435"},
    {1251, u"Партия №7", "cfe0f0f2e8ff20b937"},
    {1250, u"ł1234", "b331323334"},
    {1250, u"ą12345", "b93132333435"},
    {1250, u"zł12", "7ab33132"},
    {1250, u"éäŢč3468î", "e9e4dee833343638ee"},
    {1252, u"°1234", "b031323334"},
    {1252, u"²2026", "b232303236"},
};

// Each text as a Codablock-F on a label of its page, printed: read from the
// printer's picture row by row and as one stream, every byte of the text.
TEST_F(PrintedBarcodeBytes, CodablockFTextsWithDigitsAfterExtendedLettersPrintEveryByteInEveryRow)
{
    const TSymbolCase codablock{btCodablockF, TDecoder::Zxing, 1, 30};
    for (UINT page : {1250u, 1251u, 1252u}) {
        SCOPED_TRACE("code page " + std::to_string(page));
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        const auto placed = PlacePageTexts(label, page, CodablockTexts, codablock);
        const QImage printed = PrintAndReadBack(label, Left);
        ASSERT_FALSE(printed.isNull());
        for (const auto& [text, slot] : placed) {
            SCOPED_TRACE("\"" + WideToAnsi(text->Text) + "\" (" + text->Bytes + ")");
            ExpectCodablockF(PrintedForReader(printed, *label, label->Objects[size_t(slot)]),
                             WideToAnsi(text->Text));
        }
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
    }
}

// Texts of every page's letters with digits and ASCII, the lines of food
// labels, and their bytes.
const TGapText MicroPdfTexts[] = {
    {1250, u"Żółćź ż 12.2026", "aff3b3e69f20bf2031322e32303236"},
    {1250, u"Spotřebujte do 5.1.", "53706f74f86562756a746520646f20352e312e"},
    {1251, u"Годен", "c3eee4e5ed"},
    {1251, u"Годен до 12.2026", "c3eee4e5ed20e4ee2031322e32303236"},
    {1252, u"Größe °C ²", "4772f6df6520b04320b2"},
    {932, u"賞味期限 1月", "8fdc96a18afa8cc020318c8e"},
    {932, u"製造日 ｱｲｳ", "90bb91a293fa20b1b2b3"},
    {936, u"生产日期 2026年", "c9fab2fac8d5c6da2032303236c4ea"},
};

// Each text as a MicroPDF417 on a label of its page, printed: the reader
// script reads from the print every byte of the text in its page.
TEST_F(PrintedBarcodeBytes, MicroPdf417LettersOfEveryPagePrintTheirBytes)
{
    ASSERT_EQ(barcodetest::ScriptReaderProblem(), "");
    const TSymbolCase micro{btMicroPDF417, TDecoder::Script, 1, 12};
    for (UINT page : {1250u, 1251u, 1252u, 932u, 936u}) {
        SCOPED_TRACE("code page " + std::to_string(page));
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        TFormLabel* label = NewLabelOnSimulator();
        ASSERT_NE(label, nullptr);
        const auto placed = PlacePageTexts(label, page, MicroPdfTexts, micro);
        const QImage printed = PrintAndReadBack(label, Left);
        ASSERT_FALSE(printed.isNull());
        std::vector<QImage> pictures;
        for (const auto& [text, slot] : placed)
            pictures.push_back(PrintedForReader(printed, *label, label->Objects[size_t(slot)]));
        const std::vector<std::vector<barcodetest::TDecoded>> read = barcodetest::DecodeWithScript(pictures);
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE("\"" + WideToAnsi(placed[i].first->Text) + "\"");
            ASSERT_EQ(read[i].size(), 1u);
            EXPECT_EQ(read[i][0].Format, "MicroPDF417");
            EXPECT_EQ(Hex(read[i][0].Text), placed[i].first->Bytes);
        }
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
    }
}

// A label an earlier version saved in a Russian session, with two
// MicroPDF417 in a PC font ("Годен", "Годен до 12.2026": best before) and
// the pictures it drew of them, opens in a Russian session without a
// question and without a crossed-out symbol: each object's own picture
// reads as its text, and so does the print.
TEST_F(PrintedBarcodeBytes, AMicroPdf417LabelSavedInARussianSessionOpensAndPrintsWhatItSays)
{
    ASSERT_EQ(barcodetest::ScriptReaderProblem(), "");
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    Sim = std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(1));
    ChooseOnlyPrinter(u"Simulator", Sim->Port());
    Boxes.clear();
    ASSERT_TRUE(FormMain->OpenLabelFile(
        UTF8Decode(testsupport::SourcePath("tests/app/fixtures/best-before-micropdf417-1251.vnl")), nullptr));
    TFormLabel* label = ActiveLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(Boxes.empty()) << "opening said: " << (Boxes.empty() ? "" : WideToAnsi(Boxes[0].Text));
    const std::string texts[] = {"c3eee4e5ed", "c3eee4e5ed20e4ee2031322e32303236"};
    ASSERT_EQ(label->ObjectCount, int(std::size(texts)));

    std::vector<QImage> pictures;
    for (size_t slot = 0; slot < std::size(texts); ++slot) {
        const ObjectProperties& object = label->Objects[slot];
        ASSERT_EQ(MapBarcodeType(object.GetBarType()), btMicroPDF417);
        EXPECT_EQ(Hex(object.GetText()), texts[slot]);
        TBarcodeHandlePtr handle(BarcodeAlloc());
        EXPECT_EQ(SetupBarcode(label, handle.get(), object.GetBarType(), 1, 0, object.GetText(), PcFont, 8, 0,
                               0, BarWidth),
                  BARCODE_OK)
            << BarcodeGetErrorDetail(handle.get());
        ASSERT_NE(object.SourceImage, nullptr);
        pictures.push_back(
            barcodetest::WithQuietZone(object.SourceImage->GetPicture()->GetBitmap()->ToImage(), 20));
    }
    const QImage printed = PrintAndReadBack(label, Left);
    ASSERT_FALSE(printed.isNull());
    for (size_t slot = 0; slot < std::size(texts); ++slot)
        pictures.push_back(PrintedForReader(printed, *label, label->Objects[slot]));

    const std::vector<std::vector<barcodetest::TDecoded>> read = barcodetest::DecodeWithScript(pictures);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i < std::size(texts) ? "the object's picture" : "the print");
        const std::string& text = texts[i % std::size(texts)];
        ASSERT_EQ(read[i].size(), 1u) << text;
        EXPECT_EQ(read[i][0].Format, "MicroPDF417");
        EXPECT_EQ(Hex(read[i][0].Text), text);
    }
    label->LabelModified = 0;
    label->Close();
    guitest::Settle();
}

// The symbologies that take bytes above 127, each with its reader and a
// frame. Codablock-F's rows are Code 128 symbols that ZXing reads one by one.
const TSymbolCase Carriers[] = {
    {btCode128, TDecoder::Zxing, 1, 10},         {btCode128SubsetB, TDecoder::Zxing, 1, 10},
    {btCodablockF, TDecoder::Zxing, 1, 30},      {btPDF417, TDecoder::Zxing, 1, 12},
    {btPDF417Truncated, TDecoder::Zxing, 1, 12}, {btQRCode, TDecoder::Zbar, 15, 15},
    {btDataMatrix, TDecoder::Dmtx, 15, 15},      {btMaxiCode, TDecoder::Zxing, 15, 15},
    {btMicroPDF417, TDecoder::Script, 1, 12},
};

// The symbologies that take the long texts: Codablock-F in a frame tall
// enough for its many rows.
const TSymbolCase LongTextCarriers[] = {{btCodablockF, TDecoder::Zxing, 1, 60}};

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
    case btMicroPDF417:
        return "MicroPDF417";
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
// of 0 to 6 printable characters before, between and after them (no "\\",
// which starts an escape, and no "@", which starts a placeholder), and now
// and then a run of 2 to 8 digits right after the letters (a lot, a date, an
// order number).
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
        if (pick(0, 1) == 0)
            for (int n = pick(2, 8); n > 0; --n)
                text += char(pick('0', '9'));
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
    ASSERT_EQ(barcodetest::ScriptReaderProblem(), "");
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
        // The reader script reads the page's symbols of its kind at one
        // start, after the page's last label.
        struct TScripted {
            std::string Text;
            int Type;
            QImage Picture;
        };
        std::vector<TScripted> scripted;
        for (int labelNumber = 0; labelNumber < LabelsPerPage; ++labelNumber) {
            TFormLabel* label = NewLabelOnSimulator();
            ASSERT_NE(label, nullptr);
            struct TPlaced {
                std::string Text;
                const TSymbolCase* Kind;
                int Slot;
            };
            std::vector<TPlaced> placed;
            size_t added = 0;
            for (int n = 0; n <= TextsPerLabel; ++n) {
                // The last text of a label is three texts in one, for
                // Codablock-F alone: long enough for many rows, and too
                // wide for the label as a linear symbol.
                const bool longText = n == TextsPerLabel;
                std::string text = RandomText(random, letters);
                if (longText)
                    text += RandomText(random, letters) + RandomText(random, letters);
                const std::span<const TSymbolCase> kinds =
                    longText ? std::span<const TSymbolCase>(LongTextCarriers)
                             : std::span<const TSymbolCase>(Carriers);
                for (const TSymbolCase& kind : kinds) {
                    const int slot = AddBarcode(label, kind, text, 0, ColumnLength);
                    ASSERT_GE(slot, 0) << Hex(text);
                    ++added;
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
            // A label holding a refused text asks before it prints, naming
            // that object; the walk prints it all the same.
            int questions = 0;
            const TMessageBoxAnswerer before = SetMessageBoxAnswerer([&](const TMessageBoxRequest&) {
                ++questions;
                return IDYES;
            });
            const QImage printed = PrintAndReadBack(label, Left);
            SetMessageBoxAnswerer(before);
            EXPECT_EQ(questions, placed.size() < added ? 1 : 0);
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
                    SCOPED_TRACE(what);
                    ExpectCodablockF(PrintedForReader(printed, *label, object), p.Text);
                    continue;
                }
                if (p.Kind->Decoder == TDecoder::Script) {
                    scripted.push_back({p.Text, p.Kind->Type, PrintedForReader(printed, *label, object)});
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
        std::vector<QImage> pictures;
        for (const TScripted& s : scripted)
            pictures.push_back(s.Picture);
        const std::vector<std::vector<barcodetest::TDecoded>> read = barcodetest::DecodeWithScript(pictures);
        for (size_t i = 0; i < scripted.size(); ++i) {
            const std::string what =
                "type " + std::to_string(scripted[i].Type) + ", text " + Hex(scripted[i].Text);
            if (read[i].size() != 1 || read[i][0].Format != FormatRead(scripted[i].Type))
                ADD_FAILURE() << what << ": " << read[i].size() << " symbols read";
            else
                EXPECT_EQ(Hex(read[i][0].Text), Hex(scripted[i].Text)) << what;
        }
    }
}

} // namespace
