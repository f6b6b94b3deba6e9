// Every symbology a real reader knows is drawn at the printer's resolution
// and read back; the text must come back as the reader reports it (check
// digits completed, add-ons joined to the main number, GS1 keys without
// their brackets).
#include "tests/platform/barcode/BarcodeTestSupport.h"
#include "tests/platform/barcode/DecodeCases.h"
#include "tests/platform/barcode/Decoders.h"

#include <gtest/gtest.h>

#include <string>

using namespace barcodetest;

namespace {

class DecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeTest, ReaderGetsTheTextBack)
{
    const TDecodeCase& c = GetParam();
    TBarcodeOptions options;
    options.BarWidth = c.BarWidth;
    options.HeightDots = c.HeightDots;
    const TPrinted printed = PrintBarcode(c.Type, c.Text, options);
    ASSERT_EQ(printed.Setup, BARCODE_OK) << printed.Detail;
    ASSERT_EQ(printed.Draw, BARCODE_OK) << printed.Detail;

    const std::vector<TDecoded> found = Decode(c.Decoder, printed.Image);
    ASSERT_FALSE(found.empty()) << DecoderName(c.Decoder) << " read nothing";
    std::string all;
    for (const TDecoded& d : found)
        all += d.Format + ": " + d.Text + "\n";
    EXPECT_EQ(found.size(), 1u) << all;
    EXPECT_EQ(found.front().Text, c.Expected) << all;
}

INSTANTIATE_TEST_SUITE_P(Symbologies, DecodeTest, ::testing::ValuesIn(DecodeCases));

} // namespace
