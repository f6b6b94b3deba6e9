// Codablock-F carries exactly the bytes of its text, and every row reads on
// its own: an extended letter that digits follow keeps its top bit, and an
// FNC4 stays in the row of the letter it marks. The symbols libzint makes
// right are kept bar for bar; the others are made by the library's own
// encoder. Each symbol is drawn as the label draws it and read back twice:
// row by row by ZXing, and as one stream of characters with its row
// indicators and check characters checked.
#include "platform/barcode/CodablockF.h"
#include "platform/barcode/BarcodeSymbol.h"
#include "platform/barcode/BarcodeTypes.h"
#include "tests/platform/barcode/BarcodeTestSupport.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/platform/barcode/RandomTexts.h"
#include "tests/support/Sanitizer.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <random>

using namespace barcodetest;

namespace {

std::string Bytes(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// libzint's own rows of a text.
std::vector<std::vector<uint8_t>> LibzintRows(const std::string& text)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    z->symbology = BARCODE_CODABLOCKF;
    z->input_mode = DATA_MODE;
    z->output_options = BARCODE_NO_QUIET_ZONES;
    if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size())) >=
        ZINT_ERROR)
        return {};
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < z->rows; ++r) {
        std::vector<uint8_t> row(size_t(z->width));
        for (int c = 0; c < z->width; ++c)
            row[size_t(c)] = (z->encoded_data[r][c / 8] >> (c % 8)) & 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<uint8_t>> OurRows(const std::string& text)
{
    TBarcodeSymbol symbol;
    AnsiString detail;
    if (EncodeBarcodeSymbol(*FindBarcodeType(btCodablockF), text, 4, symbol, detail) != BARCODE_OK)
        return {};
    return symbol.Rows;
}

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '\\' ? "\\\\" : std::string(1, c);
    return escaped;
}

// The text drawn as the label draws it and read back: every row read on
// its own, the rows' bytes the text and then the check characters, and the
// stream the text.
void ExpectReadBack(const std::string& text)
{
    SCOPED_TRACE("text " + Hex(text));
    TBarcodeOptions options;
    options.Readable = false;
    // Rows tall enough for ZXing, however many the text takes.
    options.HeightDots = 24 * int(text.size() / 3 + 3);
    const TPrinted printed = PrintBarcode(btCodablockF, Escaped(text), options);
    ASSERT_EQ(printed.Setup, BARCODE_OK) << printed.Detail;
    ASSERT_EQ(printed.Draw, BARCODE_OK) << printed.Detail;
    const TCodablockFRead read = ReadCodablockF(WithQuietZone(printed.Image, 40));
    const TCodablockFRowsText rows = RowsText(read);
    EXPECT_TRUE(rows.EveryRowRead) << "rows read: " << read.Rows.size();
    // Two check characters, or two digit pairs where the last row ends in
    // code set C.
    EXPECT_TRUE(rows.Bytes.size() == text.size() + 2 || rows.Bytes.size() == text.size() + 4)
        << Hex(rows.Bytes);
    EXPECT_EQ(Hex(rows.Bytes.substr(0, text.size())), Hex(text)) << "row by row";
    EXPECT_EQ(read.StreamError, "");
    EXPECT_EQ(Hex(read.Stream), Hex(text)) << "as one stream";
}

// An extended letter of 0xB0-0xB9 that three or more digits follow (the
// Windows-1251 "№", "ё", "і", 1250's "ł", "ą", 1252's "°", "²") lost its top
// bit in libzint's symbol; and a row could end in an FNC4 whose letter
// opened the next row (1250's "éäŢč3468î").
TEST(CodablockF, ExtendedLettersBeforeDigitsAndAcrossRowsReadBackAsTheirBytes)
{
    EnsureApplication();
    const char* const texts[] = {
        "c7e0eae0e720b931323334353637", // Заказ №1234567
        "b93132333435",                 // №12345
        "b831323334",                   // ё1234
        "b332303236",                   // і2026
        "b331323334",                   // ł1234
        "b93132333435",                 // ą12345
        "b031323334",                   // °1234
        "b232303236",                   // ²2026
        "e9e4dee833343638ee",           // éäŢč3468î
    };
    for (const char* hex : texts)
        ExpectReadBack(Bytes(hex));
}

// Texts libzint encodes right keep its bars ("№ 12345", "Партия №7", 1250's
// "zł12", ASCII); the ones it gets wrong get bars of their own.
TEST(CodablockF, BarsLibzintMakesRightStayItsOwnAndTheOthersAreMadeAnew)
{
    const std::string right[] = {Bytes("b9203132333435"), Bytes("cfe0f0f2e8ff20b937"), Bytes("7ab33132"),
                                 "Varnimo 1234567890 Codablock", Bytes("c3eee4e5ed")};
    const std::string wrong[] = {Bytes("b93132333435"), Bytes("c7e0eae0e720b931323334353637"),
                                 Bytes("b031323334")};
    for (const std::string& text : right) {
        const auto theirs = LibzintRows(text);
        ASSERT_FALSE(theirs.empty()) << Hex(text);
        EXPECT_EQ(OurRows(text), theirs) << Hex(text);
    }
    for (const std::string& text : wrong) {
        const auto theirs = LibzintRows(text);
        ASSERT_FALSE(theirs.empty()) << Hex(text);
        const auto ours = OurRows(text);
        ASSERT_FALSE(ours.empty()) << Hex(text);
        EXPECT_NE(ours, theirs) << Hex(text);
        AnsiString carried;
        EXPECT_TRUE(ReadCodablockFBytes(ours, carried)) << Hex(text);
        EXPECT_EQ(Hex(carried), Hex(text));
    }
}

// A random text: extended letters with runs of 2 to 8 digits after them,
// ASCII, control characters, and lengths that span from two rows to many.
std::string RandomText(std::mt19937& random)
{
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text;
    for (int runs = pick(1, pick(0, 3) == 0 ? 24 : 6); runs > 0; --runs) {
        switch (pick(0, 3)) {
        case 0: // extended letters, digits after them
            for (int n = pick(1, 3); n > 0; --n)
                text += char(pick(128, 255));
            for (int n = pick(2, 8); n > 0; --n)
                text += char(pick('0', '9'));
            break;
        case 1:
            for (int n = pick(1, 6); n > 0; --n)
                text += char(pick(0, 127));
            break;
        case 2:
            for (int n = pick(1, 6); n > 0; --n)
                text += char(pick(' ', '~'));
            break;
        default:
            for (int n = pick(1, 6); n > 0; --n)
                text += char(pick(128, 255));
        }
    }
    return text;
}

// The encoder's own rows of random texts at every width: each row alone
// reads as its part of the text and the check characters fit.
TEST(CodablockF, OwnRowsOfRandomTextsCarryTheirBytesAtEveryWidth)
{
    const unsigned seed = TextSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNIMO_TEST_SEED makes the texts again)");
    std::mt19937 random(seed);
    const int texts = testsupport::UnderSanitizer ? 100 : 1000;
    for (int n = 0; n < texts; ++n) {
        const std::string text = RandomText(random);
        const int columns = std::uniform_int_distribution<int>(4, 20)(random);
        const auto rows = EncodeCodablockFBytes(text, columns);
        if (rows.empty()) {
            // Only a text that needs more rows than a symbol has.
            EXPECT_GT(text.size(), size_t(columns) * (CodablockFMaxRows - 1) / 2) << Hex(text);
            continue;
        }
        EXPECT_EQ(CodablockFColumns(int(rows.front().size())), columns);
        AnsiString carried;
        EXPECT_TRUE(ReadCodablockFBytes(rows, carried)) << Hex(text) << " in " << columns << " columns";
        EXPECT_EQ(Hex(carried), Hex(text)) << columns << " columns";
    }
}

// Random texts drawn as the label draws them and read from the picture.
TEST(CodablockF, RandomTextsReadBackRowByRowAndAsOneStream)
{
    EnsureApplication();
    const unsigned seed = TextSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNIMO_TEST_SEED makes the texts again)");
    std::mt19937 random(seed);
    const int texts = testsupport::UnderSanitizer ? 20 : 200;
    for (int n = 0; n < texts; ++n) {
        const std::string text = RandomText(random);
        ExpectReadBack(text);
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace
