// Code 128 carries exactly the bytes of its text, any byte 0 to 255: the
// symbols libzint makes right are kept bar for bar, and those whose
// extended characters it marks wrongly are made by the library's own
// encoder. ZXing reads what the library draws (zbar drops the extended
// characters' high bit).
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

// libzint's own modules of a text, as it encodes it for the type.
std::vector<uint8_t> LibzintModules(int symbology, const std::string& text)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    z->symbology = symbology;
    z->input_mode = DATA_MODE;
    z->output_options = BARCODE_NO_QUIET_ZONES;
    if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size())) >=
            ZINT_ERROR ||
        z->rows != 1)
        return {};
    std::vector<uint8_t> modules(size_t(z->width));
    for (int c = 0; c < z->width; ++c)
        modules[size_t(c)] = (z->encoded_data[0][c / 8] >> (c % 8)) & 1;
    return modules;
}

std::vector<uint8_t> OurModules(int type, const std::string& text)
{
    TBarcodeSymbol symbol;
    AnsiString detail;
    if (EncodeBarcodeSymbol(*FindBarcodeType(type), text, 4, symbol, detail) != BARCODE_OK ||
        symbol.Rows.size() != 1)
        return {};
    return symbol.Rows.front();
}

// Texts libzint encodes right, ASCII and extended letters in one run (the
// Windows-1251 bytes of "Годен 5", those of 1250's "Žluťoučký"): their bars
// stay libzint's. Texts that go back to extended letters after an ASCII gap
// ("Годен до", "Партия А1", 1250's "Żółćź ż") get bars of their own.
TEST(Code128, BarsLibzintMakesRightStayItsOwnAndTheOthersAreMadeAnew)
{
    const std::string right[] = {"Varnimo 128", "12345678", "AB\x01\x02", "\xc3\xee\xe4\xe5\xed 5",
                                 "\x8elu\x9dou\xe8k\xfd"};
    const std::string wrong[] = {"\xc3\xee\xe4\xe5\xed \xe4\xee", "\xcf\xe0\xf0\xf2\xe8\xff \xc0\x31",
                                 "\xaf\xf3\xb3\xe6\x9f \xbf"};
    for (int type : {btCode128, btCode128SubsetB}) {
        const int symbology = FindBarcodeType(type)->Symbology;
        for (const std::string& text : right) {
            const std::vector<uint8_t> theirs = LibzintModules(symbology, text);
            ASSERT_FALSE(theirs.empty()) << Hex(text);
            EXPECT_EQ(OurModules(type, text), theirs) << "type " << type << ", " << Hex(text);
        }
        for (const std::string& text : wrong) {
            const std::vector<uint8_t> theirs = LibzintModules(symbology, text);
            ASSERT_FALSE(theirs.empty()) << Hex(text);
            EXPECT_NE(OurModules(type, text), theirs) << "type " << type << ", " << Hex(text);
        }
    }
}

// Random texts of any bytes (control characters, runs of digits, extended
// characters alone and in runs, ASCII between them), drawn as the label
// draws them and read by ZXing: the bytes of the text, every one. A text
// longer than the symbology holds is refused as such.
TEST(Code128, RandomBytesReadBackAsThemselves)
{
    EnsureApplication();
    const unsigned seed = TextSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARNIMO_TEST_SEED makes the texts again)");
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int texts = testsupport::UnderSanitizer ? 40 : 300;
    for (int n = 0; n < texts; ++n) {
        std::string text;
        for (int runs = pick(1, 5); runs > 0; --runs) {
            // A run of digits, of ASCII or of extended bytes, of any length.
            const int kind = pick(0, 2);
            for (int length = pick(1, 6); length > 0; --length)
                text += char(kind == 0 ? pick('0', '9') : kind == 1 ? pick(0, 127) : pick(128, 255));
        }
        std::string escaped;
        for (char c : text)
            escaped += c == '\\' ? "\\\\" : std::string(1, c);
        for (int type : {btCode128, btCode128SubsetB}) {
            TBarcodeOptions options;
            options.Readable = false;
            const TPrinted printed = PrintBarcode(type, escaped, options);
            if (printed.Setup == BARCODE_E_TOO_LONG)
                continue;
            ASSERT_EQ(printed.Setup, BARCODE_OK)
                << "type " << type << ", " << Hex(text) << ": " << printed.Detail;
            const std::vector<TDecoded> read = DecodeBytes(WithQuietZone(printed.Image, 40), TDecoder::Zxing);
            ASSERT_EQ(read.size(), 1u) << "type " << type << ", " << Hex(text);
            EXPECT_EQ(Hex(read[0].Text), Hex(text)) << "type " << type;
        }
    }
}

} // namespace
